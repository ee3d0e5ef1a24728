/*
 * Checks the texts that the boss editor hands to its web page: the address of the list page, the
 * scripts run once the page has loaded, and the load and loadConfig calls with configurations
 * written as JSON. The builders return plain strings, so no page is needed here.
 */
#include "boss/boss_editor_scripts.h"

#include <gtest/gtest.h>

#include "base/process_settings.h"
#include "storage/resource_manager.h"

namespace vintra {
namespace {

TEST(BossEditorScriptsTest, TheListPageIsOnTheUiHostWithTheCacheBuster) {
  // These values are shared by the whole process, so the earlier ones are kept and put back at the
  // end for the tests that follow.
  const ProcessValues previous = CurrentProcessValues();
  ProcessValues values = previous;
  values.UiBaseUrl = "https://vintra.example:8443";
  SetProcessValues(values);
  EXPECT_EQ(BossListPageAddress(45123456789),
            "https://vintra.example:8443/clientui/hybrid/wbconfiglist.html?t=45123456789");
  SetProcessValues(previous);
}

TEST(BossEditorScriptsTest, ThePageScriptOfTheSettingsRunsBeforeRun) {
  TResourceManager resources;
  // Without the SysConf entry the list holds just the run call. With it, the valueString goes
  // first, so that what it defines exists when run starts.
  EXPECT_EQ(BossPageLoadedScripts(resources), QStringList{"run();"});
  resources.SetConfig("SysConf", ParseJson(R"({"DMG_CONF_UI_SCRIPT":{"valueString":"var a=1;"}})"));
  EXPECT_EQ(BossPageLoadedScripts(resources), (QStringList{"var a=1;", "run();"}));
}

TEST(BossEditorScriptsTest, VietnameseNamesReachThePageAsEscapes) {
  const Json config =
      ParseJson(R"({"id":"A","name":"C\u1ea5u h\u00ecnh \"m\u1edbi\"","buffs":["124"]})");
  EXPECT_EQ(BossConfigScript(config),
            R"(loadConfig({"id":"A","name":"C\u1EA5u h\u00ECnh \"m\u1EDBi\"","buffs":["124"]});)");
  EXPECT_EQ(BossListScript(Json::array({config})),
            R"(load([{"id":"A","name":"C\u1EA5u h\u00ECnh \"m\u1EDBi\"","buffs":["124"]}]);)");
  EXPECT_EQ(BossListScript(Json::array()), "load([]);");
}

TEST(BossEditorScriptsTest, TheCaptionAndSize) {
  EXPECT_EQ(BossEditorCaption(), QStringLiteral("C\u1EA5u h\u00ECnh damage boss"));
  EXPECT_EQ(kBossEditorWidth, 685);
  EXPECT_EQ(kBossEditorHeight, 594);
}

}  // namespace
}  // namespace vintra

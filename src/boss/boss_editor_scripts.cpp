/*
 * Builds the texts the boss editor needs: its caption, its page address and the JavaScript run in
 * its page. Nothing is run or sent here; the callers do that.
 */
#include "boss/boss_editor_scripts.h"

#include "base/format_text.h"
#include "base/process_settings.h"
#include "codec/ascii_json.h"
#include "storage/resource_manager.h"

namespace vintra {

QString BossEditorCaption() { return QStringLiteral("C\u1EA5u h\u00ECnh damage boss"); }

QString BossListPageAddress(qint64 t) {
  // The base address is read anew at each call, so it follows SetProcessValues.
  return UiBaseUrl() + FormatText("/clientui/hybrid/wbconfiglist.html?t=%d", t);
}

QStringList BossPageLoadedScripts(const TResourceManager& resources) {
  QStringList scripts;
  const Json pageScript =
      resources.GetConfig(QStringLiteral("SysConf/DMG_CONF_UI_SCRIPT/valueString"), Json());
  QString text;
  if (TryLookup<QString>(pageScript, "", text) && !text.isEmpty()) scripts.append(text);
  // Stays last, so that whatever the page script defines exists when it runs.
  scripts.append(QStringLiteral("run();"));
  return scripts;
}

QString BossListScript(const Json& list) {
  // The JSON stands in the call as a JavaScript literal without quotes: an empty array gives
  // "load([]);".
  return QStringLiteral("load(") + QString::fromStdString(WriteAsciiJson(list)) +
         QStringLiteral(");");
}

QString BossConfigScript(const Json& config) {
  return QStringLiteral("loadConfig(") + QString::fromStdString(WriteAsciiJson(config)) +
         QStringLiteral(");");
}

}  // namespace vintra

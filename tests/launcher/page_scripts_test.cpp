/*
 * Checks the scripts that StateScripts hands to a page in each launcher state, both as exact text
 * and as decoded values. The exact texts pin the small functions and the escaping of the final
 * call. OnloadedArguments reads such a call back as JSON, so the other tests can compare values
 * without caring how they were escaped.
 */
#include "launcher/page_scripts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vintra {
namespace {

// The arguments of a script "onloaded(...);" read back as a JSON array: proof that each value is
// one literal that decodes to exactly the text put in.
nlohmann::json OnloadedArguments(const QString& script) {
  const QString prefix = "onloaded(";
  const QString suffix = ");";
  // A script of another shape gives a JSON null, which equals none of the expected arrays, so the
  // caller's comparison fails instead of parsing a wrong slice.
  if (!script.startsWith(prefix) || !script.endsWith(suffix)) return nullptr;
  const QString inner = script.mid(prefix.size(), script.size() - prefix.size() - suffix.size());
  // The last argument turns exceptions off: text that is no valid JSON comes back as a discarded
  // value, which is unequal to the expected array as well.
  return nlohmann::json::parse("[" + inner.toStdString() + "]", nullptr, false);
}

const ServiceSession kSession{"key-1", "Tiêu đề", "Thông báo", 20};
const QString kApi = "https://127.0.0.1:8443";
const QString kCaptcha = "https://id.example/captcha?token=t1&u={username}";

TEST(PageScriptsTest, DashboardGetsItsFunctionsThenOnloaded) {
  const QStringList scripts = StateScripts(TMainState::Main, kSession, kApi, kCaptcha);
  ASSERT_EQ(scripts.size(), 5);
  EXPECT_EQ(scripts[0], "function loadLoginGunny() { mainApp.loginGunny(); }");
  EXPECT_EQ(scripts[1], "function loadLoginClone() { mainApp.loginClone(); }");
  EXPECT_EQ(scripts[2], "function selectServer(account) { mainApp.selectServer(account); }");
  EXPECT_EQ(scripts[3], "function removeAccount(account) { mainApp.removeAccount(account); }");
  EXPECT_EQ(scripts[4].toStdString(),
            R"(onloaded("key-1", "Ti\u00EAu \u0111\u1EC1", "Th\u00F4ng b\u00E1o", 20, )"
            R"("https:\/\/127.0.0.1:8443");)");
}

TEST(PageScriptsTest, OtherStatesGetTheirScripts) {
  const QStringList login = StateScripts(TMainState::LoginZing, kSession, kApi, kCaptcha);
  ASSERT_EQ(login.size(), 3);
  EXPECT_EQ(login[0], "function sendLogin(a, b, c, d) { loginZingApp.login(a, b, c, d); }");
  EXPECT_EQ(login[1], "function goBack() { loginZingApp.goBack(); }");
  EXPECT_EQ(OnloadedArguments(login[2]), nlohmann::json({"key-1", 20, "https://127.0.0.1:8443", kCaptcha.toStdString()}));
  EXPECT_EQ(StateScripts(TMainState::ServerSelect, kSession, kApi, kCaptcha), QStringList{"buildAction();"});
  const QStringList clone = StateScripts(TMainState::LoginClone, kSession, kApi, kCaptcha);
  ASSERT_EQ(clone.size(), 1);
  EXPECT_EQ(OnloadedArguments(clone[0]), nlohmann::json({"key-1", "https://127.0.0.1:8443"}));
}

// Texts from the service that try to end their literal and run script of their own stay texts.
TEST(PageScriptsTest, HostileSessionTextsStayOneValueEach) {
  // The key tries to close both its literal and the call. The notice is an ordinary literal, so it
  // holds a real line break and a real U+2028, which older JavaScript takes as a line end even
  // inside a string.
  const ServiceSession hostile{R"(k"); alert(1); (")", "</script><script>x()</script>",
                               "line\nbreak \\ \"quote\" 'single' \u2028", -7};
  const QString api = R"(https://h/"+alert(2)+")";

  const QStringList main = StateScripts(TMainState::Main, hostile, api, kCaptcha);
  EXPECT_EQ(OnloadedArguments(main.last()),
            nlohmann::json({hostile.key.toStdString(), hostile.dashboardTitle.toStdString(),
                            hostile.dashboardNotice.toStdString(), -7, api.toStdString()}));
  // Decoding cannot tell <\/script from </script, since both read back the same, so the raw text
  // is searched: an HTML parser would end the script element there.
  for (const QString& script : main) EXPECT_EQ(script.count("</script"), 0);

  EXPECT_EQ(OnloadedArguments(StateScripts(TMainState::LoginClone, hostile, api, kCaptcha).first()),
            nlohmann::json({hostile.key.toStdString(), api.toStdString()}));
}

}  // namespace
}  // namespace vintra

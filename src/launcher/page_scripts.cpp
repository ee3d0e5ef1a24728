/*
 * Chooses the scripts for a loaded page from the launcher's state and fills in the session's
 * values. The list's order is the order of running, so the wrapper functions exist by the time
 * onloaded is called.
 */
#include "launcher/page_scripts.h"

#include "base/format_text.h"
#include "codec/ascii_json.h"

namespace vintra {

namespace {

// The result brings its own quotes, so the format strings write a bare %s; quotes added there
// would break the script.
QString Literal(const QString& text) { return QString::fromStdString(AsciiJsonString(text)); }

}  // namespace

QStringList StateScripts(TMainState state, const ServiceSession& session, const QString& apiBaseUrl,
                         const QString& captchaImage) {
  switch (state) {
    case TMainState::Main:
      return {QStringLiteral("function loadLoginGunny() { mainApp.loginGunny(); }"),
              QStringLiteral("function loadLoginClone() { mainApp.loginClone(); }"),
              QStringLiteral("function selectServer(account) { mainApp.selectServer(account); }"),
              QStringLiteral("function removeAccount(account) { mainApp.removeAccount(account); }"),
              FormatText("onloaded(%s, %s, %s, %d, %s);", Literal(session.key),
                         Literal(session.dashboardTitle), Literal(session.dashboardNotice),
                         session.dashboardAccountLimit, Literal(apiBaseUrl))};
    // The only state that uses captchaImage; the others ignore it.
    case TMainState::LoginZing:
      return {
          QStringLiteral("function sendLogin(a, b, c, d) { loginZingApp.login(a, b, c, d); }"),
          QStringLiteral("function goBack() { loginZingApp.goBack(); }"),
          FormatText("onloaded(%s, %d, %s, %s);", Literal(session.key),
                     session.dashboardAccountLimit, Literal(apiBaseUrl), Literal(captchaImage))};
    case TMainState::ServerSelect:
      return {QStringLiteral("buildAction();")};
    case TMainState::LoginClone:
      return {FormatText("onloaded(%s, %s);", Literal(session.key), Literal(apiBaseUrl))};
  }
  // Reached only by a value outside the enum. Without a default label, a compiler can warn when a
  // new state lacks its case.
  return {};
}

}  // namespace vintra

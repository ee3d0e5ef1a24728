/*
 * Runs the login page's calls. A login passes through three threads: the state test on the
 * caller's, the publisher exchange in the pool, and the page change queued to the UI thread.
 */
#include "login/login_zing_extension.h"

#include "app/error.h"
#include "app/log.h"
#include "login/zing_manager.h"
#include "platform/threads.h"

namespace vintra {

namespace {

// The login page's error code for the results that send the user back to it with the form
// filled; empty for the others.
QString ReloadCode(TZingAPIResult result) {
  switch (result) {
    case TZingAPIResult::CaptchaRequired:
      return QStringLiteral("2005");
    case TZingAPIResult::Unknown:
      return QStringLiteral("0");
    default:
      return {};
  }
}

}  // namespace

void TLoginZingExtension::login(const QString& username, const QString& password,
                                const QString& captcha, int save) {
  if (pages_.State() != TMainState::LoginZing) return;
  // The task captures this reference and copies of the texts, not `this`, because it outlasts the
  // call; the pages object must still be alive when it runs.
  LauncherPages& pages = pages_;
  runInPool([&pages, username, password, captcha, save] {
    try {
      const TZingAPIResult result = TZingManager::LoginZing(username, password, captcha, save == 1);
      const QString err = ReloadCode(result);
      if (!err.isEmpty()) {
        // Only 1 counts as a wish to save. The reloaded form gets the choice back as text, "-1"
        // for yes and "0" for no.
        const QString flag = save == 1 ? QStringLiteral("-1") : QStringLiteral("0");
        runOnUi([&pages, err, username, flag] { pages.LoadGunnyLoginForm(err, username, flag); });
      }
      // ParseResult gets every result, also one whose reload is already queued; only its true
      // opens the server selector.
      if (TZingManager::ParseResult(result)) runOnUi([&pages] { pages.LoadServerSelector(); });
    } catch (const Error& error) {
      VtLogFormat(QStringLiteral("Err01: %s: %s"), QString::fromStdString(error.typeName()),
                  error.message());
    }
  });
}

void TLoginZingExtension::goBack() {
  if (pages_.State() != TMainState::LoginZing) return;
  LauncherPages& pages = pages_;
  runOnUi([&pages] { pages.LoadDashboard(); });
}

void TLoginZingExtension::Call(const ScriptCall& call) {
  if (call.method == QLatin1String("login")) {
    // The positions follow the table row of `login`: three texts, then the integer.
    login(call.text(0), call.text(1), call.text(2), call.integer(3));
  } else if (call.method == QLatin1String("goBack")) {
    goBack();
  }
}

}  // namespace vintra

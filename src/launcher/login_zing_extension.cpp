/*
 * Carries a login from the calling thread to the pool, where the request blocks no page, and then
 * to the UI thread, where its result is applied. The queued steps capture the pages and copies of
 * the arguments, not this object, so they can finish after it is gone.
 */
#include "launcher/login_zing_extension.h"

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "login/login_values.h"
#include "login/zing_manager.h"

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
  LauncherPages& pages = pages_;
  // Taken before the work is queued, so that it names the page the login was typed on.
  const std::uint64_t loginPage = pages.PageNumber();
  runInPool([&pages, loginPage, username, password, captcha, save] {
    try {
      const ZingLoginOutcome outcome =
          TZingManager::LoginZing(username, password, captcha, save == 1);
      runOnUi([&pages, loginPage, outcome, username, save] {
        // Checked on the UI thread, where page operations run, so the page cannot change between
        // this test and the loads below.
        if (pages.PageNumber() != loginPage) {
          VtLog(QStringLiteral("Login result for a page that is gone: not shown"));
          return;
        }
        const QString err = ReloadCode(outcome.result);
        if (!err.isEmpty()) {
          pages.LoadGunnyLoginForm(err, username,
                                   save == 1 ? QStringLiteral("-1") : QStringLiteral("0"));
        }
        // Also runs after a reload above, since ParseResult handles the message for every result;
        // only a true return makes the login current.
        if (TZingManager::ParseResult(outcome.result)) {
          ApplyZingLogin(outcome.login);
          pages.LoadServerSelector();
        }
      });
    } catch (const Error& error) {
      // An Error ends the attempt with this log line alone; the login page stays as it is.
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

}  // namespace vintra

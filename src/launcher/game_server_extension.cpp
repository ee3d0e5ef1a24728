#include "launcher/game_server_extension.h"

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "login/login_values.h"
#include "login/zing_manager.h"

namespace vintra {
namespace {

void ApplyGameKeyOutcome(LauncherPages& pages, const GameKeyLogin& login,
                         const GameKeyOutcome& outcome) {
  ApplyGameKeyLogin(login);
  switch (outcome.result) {
    case TZingAPIResult::WrongLogin:
    case TZingAPIResult::Unknown:
      pages.LoadGunnyLoginForm(QStringLiteral("0"), login.username, QStringLiteral("true"));
      return;
    case TZingAPIResult::CaptchaRequired:
      pages.LoadGunnyLoginForm(QStringLiteral("2005"), login.username, QStringLiteral("true"));
      return;
    default:
      if (TZingManager::ParseResult(outcome.result)) {
        ZingGameKey = outcome.key;
        pages.OpenGameClient();
      }
  }
}

}  // namespace

void TGameServerExtension::join(const QString& serverId) {
  if (pages_.State() != TMainState::ServerSelect) return;
  // A double click on a server card joins once.
  if (pending_->exchange(true)) return;
  LauncherPages& pages = pages_;
  // The login values belong to the UI thread: the request takes them there, with the server.
  runOnUi([&pages, serverId, pending = pending_] {
    GameKeyLogin login = CurrentGameKeyLogin();
    login.serverId = serverId;
    runInPool([&pages, login, pending] {
      try {
        const GameKeyOutcome outcome = TZingManager::GetGameKey(login.serverId, login.cookies);
        runOnUi([&pages, login, outcome, pending] {
          *pending = false;
          ApplyGameKeyOutcome(pages, login, outcome);
        });
      } catch (const Error& error) {
        VtLogFormat(QStringLiteral("Err01: %s: %s"), QString::fromStdString(error.typeName()),
                    error.message());
        *pending = false;
      }
    });
  });
}

}  // namespace vintra

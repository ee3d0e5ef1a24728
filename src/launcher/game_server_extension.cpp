#include "launcher/game_server_extension.h"

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "login/login_values.h"
#include "login/zing_manager.h"

namespace vintra {
namespace {

// Returns whether a game window opened.
bool ApplyGameKeyOutcome(LauncherPages& pages, const GameKeyLogin& login,
                         const GameKeyOutcome& outcome) {
  ApplyGameKeyLogin(login);
  switch (outcome.result) {
    case TZingAPIResult::WrongLogin:
    case TZingAPIResult::Unknown:
      pages.LoadGunnyLoginForm(QStringLiteral("0"), login.username, QStringLiteral("true"));
      return false;
    case TZingAPIResult::CaptchaRequired:
      pages.LoadGunnyLoginForm(QStringLiteral("2005"), login.username, QStringLiteral("true"));
      return false;
    default:
      if (!TZingManager::ParseResult(outcome.result)) return false;
      ZingGameKey = outcome.key;
      pages.OpenGameClient();
      return true;
  }
}

}  // namespace

void TGameServerExtension::join(const QString& serverId) {
  if (pages_.State() != TMainState::ServerSelect) return;
  // A double click on a server card joins once, whether its second click comes while the first
  // one waits for its key or after its game opened.
  if (joins_->gamePage == pages_.PageNumber() + 1) return;
  if (joins_->pending.exchange(true)) return;
  LauncherPages& pages = pages_;
  // The login values belong to the UI thread: the request takes them there, with the server.
  runOnUi([&pages, serverId, joins = joins_] {
    GameKeyLogin login = CurrentGameKeyLogin();
    login.serverId = serverId;
    runInPool([&pages, login, joins] {
      try {
        const GameKeyOutcome outcome = TZingManager::GetGameKey(login.serverId, login.cookies);
        runOnUi([&pages, login, outcome, joins] {
          joins->pending = false;
          if (ApplyGameKeyOutcome(pages, login, outcome)) joins->gamePage = pages.PageNumber() + 1;
        });
      } catch (const Error& error) {
        VtLogFormat(QStringLiteral("Err01: %s: %s"), QString::fromStdString(error.typeName()),
                    error.message());
        joins->pending = false;
      }
    });
  });
}

}  // namespace vintra

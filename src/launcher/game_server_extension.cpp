#include "launcher/game_server_extension.h"

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "login/login_values.h"
#include "login/zing_manager.h"

namespace vintra {
namespace {

void ApplyGameKeyOutcome(LauncherPages& pages, const GameKeyOutcome& outcome) {
  switch (outcome.result) {
    case TZingAPIResult::WrongLogin:
    case TZingAPIResult::Unknown:
      pages.LoadGunnyLoginForm(QStringLiteral("0"), ZingUsername, QStringLiteral("true"));
      return;
    case TZingAPIResult::CaptchaRequired:
      pages.LoadGunnyLoginForm(QStringLiteral("2005"), ZingUsername, QStringLiteral("true"));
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
  LauncherPages& pages = pages_;
  // The login values belong to the UI thread: the server is set there, and the request takes the
  // cookies it had at that moment.
  runOnUi([&pages, serverId] {
    ZingServerId = serverId;
    runInPool([&pages, serverId, cookies = ZingCookies] {
      try {
        const GameKeyOutcome outcome = TZingManager::GetGameKey(serverId, cookies);
        runOnUi([&pages, outcome] { ApplyGameKeyOutcome(pages, outcome); });
      } catch (const Error& error) {
        VtLogFormat(QStringLiteral("Err01: %s: %s"), QString::fromStdString(error.typeName()),
                    error.message());
      }
    });
  });
}

}  // namespace vintra

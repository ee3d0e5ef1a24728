#include "automation/auto_controller.h"

#include <exception>

#include "automation/auto_exit_code.h"
#include "base/log.h"
#include "base/threads.h"
#include "game/auto_running.h"
#include "login/login_values.h"
#include "storage/account_config.h"
#include "storage/resource_manager.h"
#include "storage/tool_config.h"

namespace vintra {
namespace {

// Runs the request on the pool and hands its result to `apply` on the UI thread. An error the
// request raises is raised again there, so it reaches the application's error handler as it
// would have from a request made on the UI thread.
template <typename Result>
void RequestThenApply(std::function<Result()> request, std::function<void(const Result&)> apply) {
  runInPool([request = std::move(request), apply = std::move(apply)] {
    try {
      runOnUi([apply, result = request()] { apply(result); });
    } catch (...) {
      runOnUi([error = std::current_exception()] { std::rethrow_exception(error); });
    }
  });
}

}  // namespace

TAutoController& TAutoController::Instance() {
  static TAutoController controller;
  return controller;
}

void TAutoController::SetCommand(const QString& value) {
  command_ = ParseAutoCommand(value);
  Speed = 0.4;
}

void TAutoController::Run(LauncherPages& launcher, AutoPlayWindows& windows,
                          EndProcess endProcess) {
  launcher_ = &launcher;
  windows_ = &windows;
  endProcess_ = std::move(endProcess);
  const QStringList saved =
      TResourceManager::Instance().ToolConfig()->GetAccount(command_.Username)->Cookies();
  if (!saved.isEmpty()) {
    ZingUsername = command_.Username;
    ZingCookies = saved;
    requestGameKey();
    return;
  }
  RequestThenApply<ZingLoginOutcome>(
      [command = command_] {
        return TZingManager::LoginZing(command.Username, command.Password, QString(), true);
      },
      [this](const ZingLoginOutcome& outcome) { applyLogin(outcome); });
}

void TAutoController::applyLogin(const ZingLoginOutcome& outcome) {
  switch (outcome.result) {
    case TZingAPIResult::Success:
      ApplyZingLogin(outcome.login);
      requestGameKey();
      return;
    case TZingAPIResult::CaptchaRequired:
      if (endUnattended(outcome.result, false)) return;
      windows_->ShowLauncher();
      launcher_->LoadGunnyLoginForm(QStringLiteral("2005"), command_.Username,
                                    QStringLiteral("True"));
      return;
    default:
      if (endUnattended(outcome.result, false)) return;
      TZingManager::ParseResult(outcome.result);
      windows_->ShowLauncher();
  }
}

// Unattended, nobody would answer a box or a page: the failure is logged and ends the process with
// its own code.
bool TAutoController::endUnattended(TZingAPIResult result, bool gameKeyStage) {
  if (!IsAutomaticNote(command_.Note)) return false;
  const QString message = ZingResultMessage(result);
  const auto code = static_cast<int>(AutoExitCodeFor(result, gameKeyStage));
  VtLog(QStringLiteral("The unattended game of %1 on server %2 cannot start (exit code %3)%4")
            .arg(command_.Username, command_.ServerId)
            .arg(code)
            .arg(message.isEmpty() ? QString() : QStringLiteral(": ") + message));
  endProcess_(code);
  return true;
}

// The request carries the login it is made for; its result makes that login current again.
void TAutoController::requestGameKey() {
  ZingServerId = command_.ServerId;
  const GameKeyLogin login = CurrentGameKeyLogin();
  RequestThenApply<GameKeyOutcome>(
      [login] { return TZingManager::GetGameKey(login.serverId, login.cookies); },
      [this, login](const GameKeyOutcome& outcome) {
        ApplyGameKeyLogin(login);
        applyGameKey(outcome);
      });
}

void TAutoController::applyGameKey(const GameKeyOutcome& outcome) {
  switch (outcome.result) {
    case TZingAPIResult::Success:
      break;
    case TZingAPIResult::WrongLogin:
      if (endUnattended(outcome.result, true)) return;
      windows_->ShowLauncher();
      launcher_->LoadGunnyLoginForm(QStringLiteral("0"), command_.Username, QStringLiteral("true"));
      return;
    default:
      if (endUnattended(outcome.result, true)) return;
      TZingManager::ParseResult(outcome.result);
      windows_->ShowLauncher();
      launcher_->LoadDashboard();
      return;
  }
  ZingGameKey = outcome.key;
  if (IsAutomaticNote(command_.Note)) autoRunning = 1;
  const auto autoDone = [endProcess = endProcess_](std::int32_t) {
    endProcess(static_cast<int>(AutoExitCode::Played));
  };
  // Closing the only window by hand ends the process as usual; nothing more to hear.
  windows_->OpenAutoGame({autoDone, autoDone, {}, {}}, command_.Note);
  windows_->CloseLauncher();
}

}  // namespace vintra

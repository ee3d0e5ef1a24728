#include "automation/auto_clone_extension.h"

#include <algorithm>

#include "automation/clone_page_scripts.h"
#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "game/auto_running.h"
#include "login/login_values.h"
#include "login/zing_manager.h"
#include "ports/message_box.h"
#include "storage/account_config.h"
#include "storage/resource_manager.h"
#include "storage/tool_config.h"

namespace vintra {
namespace {

const QString kRunInProgress =
    QStringLiteral("Đang chạy tự động: hãy chờ lượt chạy này xong rồi bắt đầu lại.");
const QString kInvalidList =
    QStringLiteral("Danh sách tài khoản không hợp lệ, chưa chạy tài khoản nào.");
const QString kNoSavedLogin =
    QStringLiteral("%1: chưa có đăng nhập đã lưu, hãy đăng nhập lại tài khoản này.");
const QString kLoginExpired =
    QStringLiteral("%1: đăng nhập đã hết hạn, hãy đăng nhập lại tài khoản này.");
const QString kGameKeyUnreadable = QStringLiteral("%1: không đọc được trả lời của máy chủ game.");
const QString kStoppedByPlayer =
    QStringLiteral("%1: cửa sổ game đã bị đóng trước khi có kết quả, đã dừng chạy tự động.");

using RunnerStep = std::function<void(TAutoCloneExtension&)>;

// Runs the step on the UI thread after the delay, unless the runner is gone by then.
void Later(const std::weak_ptr<TAutoCloneExtension*>& runner, RunnerStep step,
           std::chrono::milliseconds delay = std::chrono::milliseconds::zero()) {
  runOnUiAfter(delay, [runner, step = std::move(step)] {
    if (const auto alive = runner.lock()) step(**alive);
  });
}

// A list member as text: a number gives its JSON text; missing or anything else, empty text.
QString TextMember(const Json& account, std::string_view name) {
  QString text;
  TryLookup<QString>(account, name, text);
  return text;
}

bool IsListOfObjects(const Json& value) {
  if (!value.is_array()) return false;
  for (const Json& element : value) {
    if (!element.is_object()) return false;
  }
  return true;
}

}  // namespace

TAutoCloneExtension::TAutoCloneExtension(AutoPlayWindows& windows,
                                         std::chrono::milliseconds resultWait)
    : windows_(windows),
      resultWait_(resultWait),
      self_(std::make_shared<TAutoCloneExtension*>(this)) {}

void TAutoCloneExtension::autoClone(const QString& data) {
  Json accounts;
  try {
    accounts = ParseJson(data.toStdString());
  } catch (const Error&) {
    accounts = nullptr;
  }
  if (!IsListOfObjects(accounts)) {
    VtLog(QStringLiteral("Auto clone refused: the account list is not an array of objects"));
    Later(self_, [](TAutoCloneExtension& runner) { runner.tell(AutoMessageScript(kInvalidList)); });
    return;
  }
  Later(self_, [accounts = std::move(accounts)](TAutoCloneExtension& runner) {
    runner.run(accounts);
  });
}

QString TAutoCloneExtension::QuitDuringRunQuestion() {
  return QStringLiteral("Các tài khoản clone đang được chạy tự động. Thoát sẽ dừng lượt chạy. Bạn có muốn thoát?");
}

void TAutoCloneExtension::run(Json accounts) {
  if (running_) {
    tell(AutoMessageScript(kRunInProgress));
    return;
  }
  setRunning(true);
  data_ = std::move(accounts);
  current_ = 0;
  failCount_ = 0;
  attempt_ = 0;
  loadCookie();
}

void TAutoCloneExtension::loadCookie() {
  if (current_ >= data_.size()) {
    setRunning(false);
    tell(AutoFinishedScript());
    messageBoxes().showInformation(QStringLiteral("Auto hoàn tất"), windows_.LauncherCaption(),
                                   BoxOwner::Launcher);
    return;
  }
  const Json& account = data_.at(current_);
  username_ = TextMember(account, "username");
  server_ = TextMember(account, "server");
  const QStringList cookies =
      TResourceManager::Instance().ToolConfig()->GetAccount(username_)->Cookies();
  if (cookies.isEmpty()) {
    skipAccount(kNoSavedLogin.arg(username_));
    return;
  }
  // The request carries the account's login; its result makes it current for the game window.
  const GameKeyLogin login{username_, cookies, server_};
  ApplyGameKeyLogin(login);
  runInPool([runner = std::weak_ptr(self_), login] {
    try {
      const GameKeyOutcome outcome = TZingManager::GetGameKey(login.serverId, login.cookies);
      Later(runner, [login, outcome](TAutoCloneExtension& self) {
        ApplyGameKeyLogin(login);
        self.applyGameKey(outcome);
      });
    } catch (const Error& error) {
      VtLogFormat(QStringLiteral("Err01: %s: %s"), QString::fromStdString(error.typeName()),
                  error.message());
      Later(runner, [](TAutoCloneExtension& self) {
        self.skipAccount(kGameKeyUnreadable.arg(self.username_));
      });
    }
  });
}

void TAutoCloneExtension::applyGameKey(const GameKeyOutcome& outcome) {
  if (outcome.result == TZingAPIResult::Success) {
    ZingGameKey = outcome.key;
    openGame();
    return;
  }
  if (outcome.result == TZingAPIResult::WrongLogin) {
    skipAccount(kLoginExpired.arg(username_));
    return;
  }
  const QString message = ZingResultMessage(outcome.result);
  skipAccount(message.isEmpty() ? QString() : username_ + QStringLiteral(": ") + message);
}

void TAutoCloneExtension::openGame() {
  ++attempt_;
  tell(AutoProgressScript(username_, server_, attempt_));
  const std::uint64_t game = ++gamesOpened_;
  awaitedGame_ = game;
  // Only the window's first result counts, and only while the runner still waits for that window.
  const std::weak_ptr runner(self_);
  const auto report = [runner, game, wait = resultWait_](RunnerStep step) {
    const auto alive = runner.lock();
    if (!alive || (*alive)->awaitedGame_ != game) return;
    (*alive)->awaitedGame_ = 0;
    Later(runner, std::move(step), wait);
  };
  autoRunning = 1;
  gameWindow_ = windows_.OpenAutoGame(
      {[report](std::int32_t) { report([](TAutoCloneExtension& self) { self.autoSuccess(); }); },
       [report](std::int32_t code) {
         report([code](TAutoCloneExtension& self) { self.autoFailed(code); });
       },
       [runner, game] {
         const auto alive = runner.lock();
         if (alive && (*alive)->awaitedGame_ == game) (*alive)->stopByPlayer();
       },
       // A game that cannot read its movie is a failure of the account, not a wait for ever.
       [report] { report([](TAutoCloneExtension& self) { self.autoFailed(1); }); }},
      std::nullopt);
  autoRunning = 0;
}

// The player closed the game (or left it for another server) before it reported: the run would
// wait for ever, so it ends here and a new one can start.
void TAutoCloneExtension::stopByPlayer() {
  awaitedGame_ = 0;
  tell(AutoMessageScript(kStoppedByPlayer.arg(username_)));
  tellResult(false);
  setRunning(false);
  tell(AutoFinishedScript());
}

void TAutoCloneExtension::autoSuccess() {
  tellResult(true);
  closeGameThen([](TAutoCloneExtension& self) { self.nextAccount(); });
}

// A code below 1 still counts as one failure, so that an odd code cannot retry an account forever.
void TAutoCloneExtension::autoFailed(std::int32_t code) {
  closeGameThen([code](TAutoCloneExtension& self) {
    self.failCount_ += std::max<std::int64_t>(code, 1);
    if (self.failCount_ <= kFailureBudget) {
      self.loadCookie();
      return;
    }
    self.tellResult(false);
    self.nextAccount();
  });
}

// The run goes on only once the window is closed: while the player is still answering a question
// of that window, the next account waits.
void TAutoCloneExtension::closeGameThen(RunnerStep step) {
  windows_.CloseAutoGame(gameWindow_, [runner = std::weak_ptr(self_), step = std::move(step)] {
    if (const auto alive = runner.lock()) step(**alive);
  });
}

void TAutoCloneExtension::skipAccount(const QString& reason) {
  if (!reason.isEmpty()) tell(AutoMessageScript(reason));
  tellResult(false);
  nextAccount();
}

void TAutoCloneExtension::tellResult(bool success) {
  tell(AutoResultScript(username_, server_, success));
}

void TAutoCloneExtension::nextAccount() {
  ++current_;
  failCount_ = 0;
  attempt_ = 0;
  loadCookie();
}

void TAutoCloneExtension::tell(const QString& script) { windows_.RunLauncherScript(script); }

void TAutoCloneExtension::setRunning(bool running) {
  running_ = running;
  windows_.CloneRunGoing(running);
}

}  // namespace vintra

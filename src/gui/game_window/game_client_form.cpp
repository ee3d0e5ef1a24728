/*
 * Builds a game window around a Flash player, brings it a movie and tears the pair down. The
 * constructor prepares menu, player and variables, then picks a movie source; file reading runs on
 * the pool and its result returns to the UI thread, where LoadMovie hands it to the player. Calls
 * from the movie come in through OnFlashCall, and events go back through SendPacket. StopGame ends
 * that exchange by dropping the player, so later steps test player_ first. Pool work holds a
 * QPointer, since the window may be gone when it finishes.
 */
#include "gui/game_window/game_client_form.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <utility>

#include "base/command_line.h"
#include "base/error.h"
#include "base/log.h"
#include "base/messages.h"
#include "base/settings.h"
#include "base/threads.h"
#include "game/auto_running.h"
#include "game/game_start_values.h"
#include "game/tool_event_bridge.h"
#include "gui/boss_editor/world_boss_config_form.h"
#include "gui/desktop/child_window_owner.h"
#include "gui/game_window/flash_sale_form.h"
#include "login/login_values.h"
#include "login/zing_manager.h"
#include "ports/flash_player.h"
#include "ports/message_box.h"
#include "storage/data_paths.h"
#include "storage/game_movie.h"
#include "storage/resource_manager.h"
#include "storage/resource_progress.h"

namespace vintra {
namespace {

constexpr QSize kPlayerSize{1000, 600};
constexpr QSize kMiniClientSize{390, 180};

// The QPointer turns null by itself when the window is destroyed. A closed window is merely
// hidden, so it stays current until it is deleted or replaced.
QPointer<TGameClient>& CurrentWindow() {
  static QPointer<TGameClient> window;
  return window;
}

bool SwitchPresent(const char* name) {
  return HasCmdSwitch(QString::fromLatin1(name), QStringLiteral("="));
}

// The index counts from zero, so index 0 of 5 reads "1/5".
QString ProgressText(const ResourceProgress& progress) {
  return QStringLiteral("Đang cập nhật tài nguyên game %1/%2")
      .arg(progress.index + 1)
      .arg(progress.count);
}

}  // namespace

TGameClient* CurrentGameClient() { return CurrentWindow(); }

void SetCurrentGameClient(TGameClient* window) { CurrentWindow() = window; }

TGameClient::TGameClient(ChildWindowOwner& owner, TResourceManager& resources,
                         std::function<void()> backToServerSelector)
    : QMainWindow(&owner.ownerWidget(), Qt::Window | Qt::WindowMinimizeButtonHint |
                                            Qt::WindowCloseButtonHint),
      owner_(owner),
      resources_(resources),
      backToServerSelector_(std::move(backToServerSelector)) {
  owner_.OnChildCreate();
  // The menu comes before RestoreSize, which adds the menu bar's height, and before
  // ChangeGameQuality, whose ShowMarks looks up the menu's actions.
  BuildMenu(SwitchPresent("-sdebug"));
  setCentralWidget(new QWidget(this));
  RestoreSize();

  player_ = flashPlayers().CreateControl(centralWidget());
  player_->SetBounds(QRect(QPoint(0, 0), kPlayerSize));
  player_->SetAllowScriptAccess(QStringLiteral("always"));
  player_->SetWMode(QStringLiteral("Direct"));
  player_->SetMenu(true);
  player_->SetStandartMenu(true);

  // Account and mode are copied because the login globals can change when another game opens,
  // while this window goes on with its own.
  account_ = ZingUsername;
  unattended_ = autoRunning.load() == 1;
  const QString flashVars = GameFlashVars(
      {ZingUsername, ZingGameKey, ZingServerId, autoRunning.load(), QDateTime::currentDateTime()});
  // The callback holds a bare this; StopGame detaches it before the player goes.
  player_->SetOnFlashCall([this](const QString& request) { OnFlashCall(request); });
  player_->SetFlashVars(flashVars);
  player_->SetWMode(QStringLiteral("Direct"));
  player_->SetBGColor(QStringLiteral("ffcccc"));
  player_->SetQuality(0);

  StartLoadingMovie();
  setWindowTitle(GameCaption(ZingUsername));
  show();
  // Placed after show, because frameGeometry leaves out the title bar and borders until the window
  // has been shown.
  Place();
  ChangeGameQuality(0);
}

// The sale window and the boss editor live until the process ends, whichever game window they
// were opened over: a game window that goes (a clone run deletes its own) hands them to the
// window that owns every window.
TGameClient::~TGameClient() {
  for (QWidget* kept : {static_cast<QWidget*>(CurrentFlashSaleForm()),
                        static_cast<QWidget*>(WorldBossConfig())}) {
    // A null window was not made or is already gone, and one with another parent does not die with
    // this window. The rest must move now, since Qt deletes a widget's children along with it.
    if (kept == nullptr || kept->parentWidget() != this) continue;
    const bool shown = kept->isVisible();
    // setParent hides the widget, hence the visibility noted before it. The flags are passed along
    // because the overload without them would turn the window into an embedded child.
    kept->setParent(&owner_.ownerWidget(), kept->windowFlags());
    if (shown) kept->show();
  }
}

// Centred across on the primary screen's full bounds, the whole frame centred down.
void TGameClient::Place() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect bounds = screen->geometry();
  // On a 1920 x 1080 screen with a frame 660 high, this gives (1920 - 1000) / 2 = 460 across and
  // (1080 - 660) / 2 = 210 down.
  move((bounds.width() - kPlayerSize.width()) / 2, (bounds.height() - frameGeometry().height()) / 2);
}

void TGameClient::StartLoadingMovie() {
  // The -local switch wins over the state of the resources: the development movie loads even while
  // an update is running.
  if (SwitchPresent("-local")) {
    InitGameFromRemote();
  } else if (resources_.IsLasted) {
    VtLog(QStringLiteral("Detect all resource are updated. Begin init game directly"));
    InitGameFromLocal();
  } else {
    VtLog(QStringLiteral("Resource currently updating. Add updater listener."));
    WaitForResources();
  }
}

// Only the latest window waits: the update's end loads the movie of this one, and its progress
// shows here until then.
void TGameClient::WaitForResources() {
  resourceProgress_ = new QProgressBar(centralWidget());
  resourceProgress_->setGeometry((kPlayerSize.width() - 500) / 2, kPlayerSize.height() / 2 - 15, 500, 30);
  resourceProgress_->setFormat(QStringLiteral("Đang cập nhật tài nguyên game"));
  // An empty range makes Qt show a busy bar, until a report with a known size sets a real one.
  resourceProgress_->setRange(0, 0);
  resourceProgress_->show();
  const QPointer<TGameClient> self(this);
  resources_.OnProgress = [self](const ResourceProgress& progress) {
    // A report can still arrive after the window is gone or after LoadMovie has deleted the bar.
    if (!self || self->resourceProgress_ == nullptr) return;
    self->resourceProgress_->setFormat(ProgressText(progress) + QStringLiteral(" (%p%)"));
    self->resourceProgress_->setRange(0, progress.expected > 0 ? 1000 : 0);
    if (progress.expected > 0) {
      // Multiplying first keeps the integer division from dropping the fraction: 512 of 2048 bytes
      // gives 250 of 1000, shown as 25%.
      self->resourceProgress_->setValue(static_cast<int>(progress.received * 1000 / progress.expected));
    }
  };
  resources_.OnUpdated = [self] {
    if (self) self->InitGameFromLocal();
  };
}

void TGameClient::InitGameFromLocal() {
  const QPointer<TGameClient> self(this);
  // Path and key are fetched here on the UI thread and travel as copies. The pool thread just
  // passes self along; it is tested and used back on the UI thread.
  runInPool([self, path = GameMoviePath(), key = Settings::instance().moviePair()] {
    try {
      QByteArray movie = ReadGameMovie(path, key);
      runOnUi([self, movie = std::move(movie)] {
        if (self) self->LoadMovie(movie);
      });
    } catch (const Error& error) {
      runOnUi([self, message = error.message()] {
        if (self) self->MovieNotRead(message);
      });
    }
  });
}

// A game the player opened says that it could not start. An unattended one tries again later,
// with a growing delay and a log line a minute at most; in a clone run its runner counts the
// failure for the account (which closes the window).
void TGameClient::MovieNotRead(const QString& message) {
  // Either sign of an unattended run is enough to avoid the message box, which would wait for an
  // answer nobody gives.
  if (!unattended_ && autoRunning.load() != 1) {
    VtLogFormat(QStringLiteral("Game movie not read: %s"), message);
    Ask([] { messageBoxes().showPlain(MsgGameStartFailed); });
    return;
  }
  const MovieRetry::Next next = movieRetry_.Failed(MovieRetry::Clock::now());
  if (next.log) {
    VtLogFormat(QStringLiteral("Game movie not read (%d times): %s; next try in %d ms"),
                next.failures, message, next.delay.count());
  }
  // The callback is emptied before it runs, so later failures of the same window do not report
  // again.
  if (OnMovieFailed) std::exchange(OnMovieFailed, {})();
  const QPointer<TGameClient> self(this);
  runOnUiAfter(next.delay, [self] {
    // StopGame clears player_, so a closed window ends its chain of retries here.
    if (self && self->player_) self->InitGameFromLocal();
  });
}

void TGameClient::InitGameFromRemote() {
  const QPointer<TGameClient> self(this);
  const QString path = Settings::instance().text(QStringLiteral("game.developmentMovie"));
  runInPool([self, path] {
    try {
      QByteArray movie = ReadPlainMovie(path);
      runOnUi([self, movie = std::move(movie)] {
        if (self) self->LoadMovie(movie);
      });
    } catch (const Error& error) {
      // A failure here is only logged: there is no message box and no retry, unlike with the local
      // movie.
      VtLogFormat(QStringLiteral("Development movie not read: %s"), error.message());
    }
  });
}

// The commands that wait for the movie are enabled even when the player refuses it; the error
// then goes on to the application's handler.
void TGameClient::LoadMovie(const QByteArray& movie) {
  // There is a bar only if the window waited for the update; otherwise the pointer is null and the
  // delete does nothing.
  delete resourceProgress_;
  resourceProgress_ = nullptr;
  std::exception_ptr failure;
  try {
    if (player_) {
      player_->LoadMovie(0, movie);
      player_->Play();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  EnableMovieCommands();
  if (failure) std::rethrow_exception(failure);
}

void TGameClient::ChangeGameQuality(std::int32_t quality) {
  static const QString names[3] = {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")};
  // Accepts 0 to 2, the indexes of the names above. Any other value, or a stopped game, leaves
  // both the player and the menu marks unchanged.
  if (!player_ || quality < 0 || quality > 2) return;
  player_->SetQuality2(names[quality]);
  menu_.MarkQuality(quality);
  ShowMarks();
}

void TGameClient::StopGame() {
  if (!player_) return;
  // Detached first, so that nothing the player does while it is destroyed can call back into the
  // window. A second StopGame returns at the check above.
  player_->SetOnFlashCall({});
  player_.reset();
}

void TGameClient::MiniSize() {
  // The fixed size includes the menu bar, so its height is added to the client area: with a bar 20
  // pixels high the window becomes 390 x 200.
  setFixedSize(kMiniClientSize.width(), kMiniClientSize.height() + menuBar()->sizeHint().height());
}

void TGameClient::RestoreSize() {
  setFixedSize(kPlayerSize.width(), kPlayerSize.height() + menuBar()->sizeHint().height());
}

void TGameClient::InitZingCookie() { Send(ZingCookieEvent(ZingCookies)); }

// The key is asked for on the pool, so the window stays responsive; the movie gets it when it
// comes. A failed request sends nothing.
void TGameClient::GetGameKey(const QString& serverId) {
  ZingServerId = serverId;
  const QPointer<TGameClient> self(this);
  runInPool([self, serverId, cookies = ZingCookies] {
    try {
      const GameKeyOutcome outcome = TZingManager::GetGameKey(serverId, cookies);
      if (outcome.result != TZingAPIResult::Success) return;
      runOnUi([self, key = outcome.key] {
        // Stored even if the window has gone, because the next game window builds its variables
        // from ZingGameKey.
        ZingGameKey = key;
        if (self) self->Send(GameKeyEvent(key));
      });
    } catch (const Error& error) {
      VtLogFormat(QStringLiteral("Game key not read: %s"), error.message());
    }
  });
}

void TGameClient::SendPacket(const QString& eventName, Json eventData) {
  if (player_) player_->CallFunction(ToolServerRequest(eventName, std::move(eventData)));
}

void TGameClient::Send(const ToolModuleEvent& event) { SendPacket(event.name, event.data); }

// A call the bridge cannot read is logged; the game goes on.
void TGameClient::OnFlashCall(const QString& request) {
  try {
    OnPlayerFlashCall(request, *this, SwitchPresent("-sdebug"));
  } catch (const Error& error) {
    VtLogFormat(QStringLiteral("Tool event not handled: %s: %s"),
                QString::fromStdString(error.typeName()), error.message());
  }
}

void TGameClient::OpenWorldBossSetup() {
  Ask([this] { OpenWorldBossConfig(this); });
}

void TGameClient::SetSaleItems(const Json& items) {
  // Without a sale window the list is dropped; it is not kept for one opened later.
  if (TFlashSaleForm* form = CurrentFlashSaleForm()) form->SetItems(items);
}

void TGameClient::AutoCloneResult(std::int32_t code) {
  if (code == 0) {
    if (OnAutoSuccess) OnAutoSuccess(0);
  } else if (OnAutoFailed) {
    OnAutoFailed(code);
  }
}

void TGameClient::ShowNativeMessage(const QString& text) {
  Ask([&text] { messageBoxes().showPlain(text); });
}

// The count goes down on the way out too, when the question raised.
void TGameClient::Ask(const std::function<void()>& question) {
  struct Answered {
    TGameClient& window;
    ~Answered() {
      // With nested questions the signal waits for the outermost: a count of 2 falls to 1
      // silently, then to 0 with the signal.
      if (--window.questionsOpen_ == 0) Q_EMIT window.questionsAnswered();
    }
  };
  ++questionsOpen_;
  const Answered answered{*this};
  question();
}

void TGameClient::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  constexpr Qt::WindowStates kStretched = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (event->type() == QEvent::WindowStateChange && (windowState() & kStretched)) {
    // Clears just the stretched bits, so a minimised state survives. The change event this causes
    // finds neither bit set, which ends the recursion.
    setWindowState(windowState() & ~kStretched);
  }
}

void TGameClient::closeEvent(QCloseEvent* event) {
  bool leave = ForceClose;
  if (!leave) Ask([&leave] { leave = messageBoxes().confirm(MsgConfirmQuitGame); });
  if (!leave) {
    event->ignore();
    return;
  }
  StopGame();
  event->accept();
  DynamicMenuItemCongis.Clear();
  // A closed window is only hidden; closing it again is not another window gone.
  if (std::exchange(counted_, false)) {
    Q_EMIT closed();
    owner_.OnChildClose();
  }
}

void TGameClient::ChangeServer() {
  bool leave = false;
  Ask([&leave] { leave = messageBoxes().confirm(MsgConfirmLeaveGame); });
  if (!leave) return;
  hide();
  // The selector is requested before the close reports this window gone to the owner. ForceClose
  // then keeps closeEvent from asking a second question.
  backToServerSelector_();
  ForceClose = true;
  close();
}

void TGameClient::CleanCaches() {
  bool clean = false;
  Ask([&clean] { clean = messageBoxes().confirm(MsgConfirmClearCache); });
  if (!clean) return;
  resources_.CleanIECache();
  resources_.CleanTrash(60);
  resources_.CleanBrowserData();
  resources_.CleanFlashCache();
}

}  // namespace vintra

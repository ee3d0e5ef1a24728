#include "app/master_form.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <utility>

#include "app/startup_sequence.h"
#include "automation/auto_controller.h"
#include "automation/auto_exit_code.h"
#include "base/client_version.h"
#include "base/command_line.h"
#include "base/messages.h"
#include "base/threads.h"
#include "base/unhandled_error.h"
#include "gui/boss_editor/world_boss_config_form.h"
#include "gui/desktop/first_screen_placement.h"
#include "gui/desktop/guarded_application.h"
#include "gui/game_window/game_client_form.h"
#include "gui/launcher_window/tool_main_window.h"
#include "launcher/notice_owner.h"
#include "ports/message_box.h"
#include "remote/remote_resource_manager.h"

// The splash picture is compiled into this library; a static library's resources are registered
// by hand, from the global namespace.
static void RegisterSplashPicture() { Q_INIT_RESOURCE(splash); }

namespace vintra {

namespace {

constexpr QSize kSplashSize{600, 300};

// Whether the process was started to play one account unattended (the -auto switch).
bool StartedForAutomation() { return HasCmdSwitch(QStringLiteral("-auto"), QStringLiteral("=")); }

GuardedApplication* Guarded() {
  return qobject_cast<GuardedApplication*>(QCoreApplication::instance());
}

}  // namespace

TMasterForm::TMasterForm(QWebEngineProfile* profile, EndProcess endProcess)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      profile_(profile),
      endProcess_(std::move(endProcess)),
      version_(QString::fromLatin1(kClientVersion)) {
  RegisterSplashPicture();
  setWindowTitle(QStringLiteral("MasterForm"));
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap(QStringLiteral(":/vintra/splash.jpg")));
  picture->setScaledContents(true);
  picture->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  setFixedSize(kSplashSize);

  CentreOnFirstScreen(*this);
  if (GuardedApplication* application = Guarded()) {
    application->setErrorHandler(
        [this](QObject* receiver, std::exception_ptr error) { OnAppException(receiver, error); });
  }
  QThread::currentThread()->setPriority(QThread::HighestPriority);
  InstallBossConfigConsumers(profile_, [] {
    if (TGameClient* game = CurrentGameClient()) game->UpdateBossConfig();
  });
}

TMasterForm::~TMasterForm() {
  if (GuardedApplication* application = Guarded()) application->setErrorHandler({});
  // The game windows go while this owner is still whole: each hands its sale window and boss
  // editor back to the owner on its way out, which must not happen inside QWidget's destructor.
  qDeleteAll(findChildren<TGameClient*>(Qt::FindDirectChildrenOnly));
}

TToolMain* TMasterForm::ToolMain() const { return toolMain_; }

void TMasterForm::OnChildCreate() { ++formCount_; }

void TMasterForm::OnChildClose() {
  if (--formCount_ <= 0) endProcess_(0);
}

void TMasterForm::NotiAndQuit(const QString& content, int exitCode) {
  if (TGameClient* game = CurrentGameClient()) game->StopGame();
  messageBoxes().showInformation(content, QStringLiteral("Vintra 2022"), BoxOwner::MostFitting);
  endProcess_(exitCode);
}

// An unattended run tells its caller that it failed: with "autoout" straight after the log line,
// since nobody would answer the box; otherwise after the box.
void TMasterForm::OnAppException(const QObject* sender, const std::exception_ptr& error) {
  if (TGameClient* game = CurrentGameClient()) game->StopGame();
  const QString senderType =
      sender != nullptr ? QString::fromLatin1(sender->metaObject()->className()) : QString();
  LogUnhandledError(senderType, error);
  if (!StartedForAutomation()) {
    NotiAndQuit(MsgUnexpectedError);
  } else if (IsAutomaticNote(TAutoController::Instance().Note())) {
    endProcess_(static_cast<int>(AutoExitCode::UnexpectedError));
  } else {
    NotiAndQuit(MsgUnexpectedError, static_cast<int>(AutoExitCode::UnexpectedError));
  }
}

QWidget* TMasterForm::InformationOwnerWindow(BoxOwner owner) {
  if (owner == BoxOwner::MostFitting) return NoticeOwnerWindow();
  // The launcher is one of this form's windows, whoever opened it, but not one still being
  // prepared out of sight.
  for (TToolMain* launcher : findChildren<TToolMain*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (launcher != preparedLauncher_) return launcher;
  }
  return this;
}

QWidget* TMasterForm::NoticeOwnerWindow() {
  TGameClient* game = CurrentGameClient();
  const bool launcherShowing = toolMain_ && toolMain_->isVisible();
  switch (ChooseNoticeOwner(game != nullptr && game->isVisible(), launcherShowing)) {
    case NoticeOwner::GameWindow:
      return game;
    case NoticeOwner::Launcher:
      return toolMain_;
    case NoticeOwner::MasterForm:
      break;
  }
  return this;
}

// An exit asked for before the main loop runs (an error at the splash's first show) would be lost:
// the loop takes it as soon as it starts.
void TMasterForm::QuitEventLoop(int exitCode) {
  if (QThread::currentThread()->loopLevel() == 0) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);
  } else {
    QCoreApplication::exit(exitCode);
  }
}

void TMasterForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  OnFormShow();
}

// A malformed -auto value raises here, before any task has started, and reaches the handler of
// unhandled errors.
void TMasterForm::OnFormShow() {
  if (StartedForAutomation()) {
    TAutoController::Instance().SetCommand(
        GetCmdSwitchValue(QStringLiteral("-auto"), QStringLiteral("="), QLatin1Char('"')));
  }
  const QPointer<TMasterForm> self(this);
  StartStartupSequence({[self] {
                          if (self) self->OpenLauncher();
                        },
                        [self](const QString& content) {
                          if (self) self->NotiAndQuit(content);
                        },
                        [self] {
                          if (self) self->endProcess_(0);
                        }});
  // The launcher is made out of sight while the exchange runs, so that its dashboard loads
  // meanwhile; it shows only if the exchange lets the program go on.
  PrepareLauncher();
}

void TMasterForm::PrepareLauncher() {
  if (!preparedLauncher_ && !toolMain_) preparedLauncher_ = new TToolMain(profile_, *this);
}

void TMasterForm::OpenLauncher() {
  // Unattended, the launcher stays on screen while the account is played and closes when its
  // game opens.
  PrepareLauncher();
  toolMain_ = std::exchange(preparedLauncher_, nullptr);
  toolMain_->Open();
  if (StartedForAutomation()) {
    // The boss configurations are in place before the game window that sends them opens.
    TRemoteResourceManager::Instance().LoadBossConfig();
    TAutoController::Instance().Run(*toolMain_, *toolMain_, endProcess_);
  } else {
    runInPool([] { TRemoteResourceManager::Instance().LoadBossConfig(); });
  }
  hide();
}

}  // namespace vintra

/*
 * Runs the launcher window, whose menu, page scripts and unattended play all act through
 * TToolMain. Page changes pass through loadPage, which records the page's state before asking the
 * browser for the address; when a page reports status 200, the gate decides whether
 * runStateScripts sends that state's scripts. Game windows come from createGameClient, for the
 * player through OpenGameClient and for unattended play through OpenAutoGame, whose number
 * CloseAutoGame takes back. Show, hide and close events are passed on to the owner or the
 * ready-player plan.
 */
#include "gui/launcher_window/tool_main_window.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QWebEngineView>

#include "base/log.h"
#include "base/process_settings.h"
#include "gui/boss_editor/world_boss_config_form.h"
#include "gui/browser/launcher_view.h"
#include "gui/browser/launcher_web_page.h"
#include "gui/browser/script_bridge.h"
#include "gui/desktop/child_window_owner.h"
#include "gui/desktop/first_screen_placement.h"
#include "gui/desktop/window_beside.h"
#include "gui/game_window/game_client_form.h"
#include "launcher/clean_command.h"
#include "launcher/launcher_size.h"
#include "launcher/page_scripts.h"
#include "launcher/page_time.h"
#include "launcher/saved_account_entry.h"
#include "launcher/window_captions.h"
#include "login/login_values.h"
#include "login/publisher_config.h"
#include "page_globals/launcher_script_table.h"
#include "ports/flash_player.h"
#include "ports/message_box.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

TToolMain::TToolMain(QWebEngineProfile* profile, ChildWindowOwner& owner)
    : QMainWindow(&owner.ownerWidget(),
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint),
      owner_(owner),
      browser_(new QWebEngineView(this)),
      page_(new LauncherWebPage(profile, browser_)),
      readyPlayer_([](bool wanted) { flashPlayers().KeepPlayerReady(wanted); }) {
  setWindowTitle(QStringLiteral("Vintra 2022"));
  browser_->setPage(page_);
  browser_->setContextMenuPolicy(Qt::NoContextMenu);
  // The bridge and the status connection are in place before the first load, so the dashboard
  // cannot finish loading ahead of them.
  attachScriptBridge();
  connect(page_, &LauncherWebPage::serviceLoadedWithStatus200, this, [this] {
    if (stateScripts_.PageLoaded()) runStateScripts();
  });
  // The dashboard loads first: the browser engine works on it while the window is built.
  LoadDashboard();

  browser_->setFixedSize(AllowedLauncherSize(kLauncherClientSize));
  setCentralWidget(new LauncherView(browser_));
  // The window takes its size from the layout's hint, which follows the fixed browser, and so
  // cannot be resized by the player.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  buildMenu();
  adjustSize();
  // Centring needs the final size, so it comes after the menu is built and adjustSize has run.
  CentreOnFirstScreen(*this);
}

void TToolMain::Open() {
  show();
  if (stateScripts_.Opened()) runStateScripts();
}

// The page and its view go before the bridge they call through. No game window opens from a
// launcher that is gone.
TToolMain::~TToolMain() {
  delete browser_;
  // If the plan still wants a player kept ready, the request is withdrawn here, since the plan
  // goes with this window.
  if (readyPlayer_.Wanted()) flashPlayers().KeepPlayerReady(false);
}

void TToolMain::attachScriptBridge() {
  bridge_ = std::make_unique<ScriptBridge>(
      LauncherScriptTable(mainApp_, loginZingApp_, autoCloneApp_, serverApp_, bossApp_));
  bridge_->attach(page_, &page_->trust());
}

void TToolMain::buildMenu() {
  QMenuBar* menu = menuBar();
  connect(menu->addAction(QStringLiteral("Chọn Tài Khoản")), &QAction::triggered, this,
          &TToolMain::LoadDashboard);
  connect(menu->addAction(QStringLiteral("Quản lý cloud")), &QAction::triggered, this,
          &TToolMain::LoadCloudPage);
  connect(menu->addAction(QStringLiteral("Cấu hình damage boss")), &QAction::triggered, this,
          [this] { OpenWorldBossConfig(this); });
  connect(menu->addAction(QStringLiteral("Xóa Cache")), &QAction::triggered, this,
          &RunCleanCommand);
}

void TToolMain::LoadDashboard() { loadPage(DashboardPage(CurrentPageTimeValue())); }

void TToolMain::LoadCloudPage() { loadPage(CloudPage(CurrentPageTimeValue())); }

void TToolMain::LoadGunnyLoginForm(const QString& err, const QString& username,
                                   const QString& save) {
  loadPage(LoginPage(CurrentPageTimeValue(), err, username, save));
}

void TToolMain::LoadLoginCloneForm() { loadPage(LoginClonePage(CurrentPageTimeValue())); }

void TToolMain::LoadServerSelector() {
  loadPage(ServerSelectorPage(CurrentPageTimeValue(), ZingUsername));
}

void TToolMain::EnterGameFromLocal(const QString& username) {
  EnterGameWithSavedAccount(*this, username);
}

void TToolMain::OpenGameClient() {
  createGameClient();
  closeItself();
}

void TToolMain::closeItself() {
  // close() runs closeEvent before it returns, so the flag covers this one close and a clone run
  // in progress raises no question.
  closingItself_ = true;
  close();
  closingItself_ = false;
}

TGameClient* TToolMain::createGameClient() {
  // The game window keeps this callback and may outlive the launcher; the QPointer is null by then
  // and the callback does nothing.
  const QPointer<TToolMain> self(this);
  auto* game = new TGameClient(owner_, TResourceManager::Instance(), [self] {
    if (!self) return;
    self->show();
    self->LoadServerSelector();
  });
  SetCurrentGameClient(game);
  return game;
}

void TToolMain::ShowLauncher() { show(); }

void TToolMain::CloseLauncher() { closeItself(); }

QString TToolMain::LauncherCaption() const { return windowTitle(); }

void TToolMain::RunLauncherScript(const QString& script) { page_->runJavaScript(script); }

AutoGameNumber TToolMain::OpenAutoGame(AutoResultHandlers results,
                                       const std::optional<QString>& captionPrefix) {
  TGameClient* game = createGameClient();
  // The run's progress on the launcher's page stays in view where the screen allows.
  if (isVisible()) PlaceWindowBeside(*game, *this);
  if (captionPrefix) game->setWindowTitle(*captionPrefix + QStringLiteral(" - ") + game->windowTitle());
  game->OnAutoSuccess = std::move(results.onSuccess);
  game->OnAutoFailed = std::move(results.onFailed);
  game->OnMovieFailed = std::move(results.onMovieFailed);
  if (results.onClosed) connect(game, &TGameClient::closed, this, std::move(results.onClosed));
  // Numbers count up from 1 and are not handed out again when a window closes, so an old number
  // does not reach a newer window.
  const AutoGameNumber number = ++autoGamesOpened_;
  autoGames_[number] = game;
  return number;
}

// A window asking its player something is neither closed nor deleted: the question returns into
// it. The close waits for the answer and goes on after the question's own code has finished.
void TToolMain::CloseAutoGame(AutoGameNumber number, std::function<void()> closed) {
  const auto found = autoGames_.find(number);
  // An unknown number, or a window already deleted, gives null here: there is nothing to close,
  // but `closed` is still called.
  const QPointer<TGameClient> game = found != autoGames_.end() ? found->second : nullptr;
  if (game && game->IsAsking()) {
    // The second call looks the number up afresh and checks IsAsking() again, so a further
    // question means a further wait. Single-shot keeps one wait from closing twice.
    connect(
        game, &TGameClient::questionsAnswered, this,
        [this, number, closed = std::move(closed)] { CloseAutoGame(number, closed); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return;
  }
  // The entry goes before the window is stopped, so whatever the closing sets off finds the number
  // already gone.
  if (found != autoGames_.end()) autoGames_.erase(found);
  if (game) {
    game->ForceClose = true;
    game->StopGame();
    game->close();
    // Deletion waits for the event loop, so code of the window that is still on the call stack can
    // return first.
    game->deleteLater();
  }
  closed();
}

void TToolMain::CloneRunGoing(bool going) { readyPlayer_.CloneRunGoing(going); }

void TToolMain::loadPage(const PageRequest& request) {
  // The state is stored ahead of the load request because runStateScripts picks its scripts by
  // State() once the page has loaded.
  state_ = request.state;
  readyPlayer_.PageShown(request.state);
  // A reload of the same page counts as well, so a changed number tells of a new load request even
  // when the state is the same.
  ++pageNumber_;
  if (request.captionTiming == PageRequest::Caption::BeforeLoadRequest) {
    setWindowTitle(request.caption);
  }
  browser_->load(QUrl(request.url));
  if (request.captionTiming == PageRequest::Caption::AfterLoadRequest) {
    setWindowTitle(request.caption);
  }
}

void TToolMain::runStateScripts() {
  // The session and addresses are read at each run rather than when the page was requested, so a
  // session that arrived in between is used.
  const QStringList scripts =
      StateScripts(State(), TRemoteResourceManager::Instance().Session(), ApiBaseUrl(),
                   CaptchaImageAddress(CurrentPublisherConfig()));
  for (const QString& script : scripts) page_->runJavaScript(script);
}

void TToolMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored, and are not counted as another opening.
  if (!event->spontaneous()) owner_.OnChildCreate();
  // The plan, unlike the owner's count, is told of spontaneous events too.
  readyPlayer_.LauncherShown(true);
}

void TToolMain::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  readyPlayer_.LauncherShown(false);
}

// Closing the launcher when it is already closed (hidden), as a second game opening does, is not
// another window gone: only the closing of a shown launcher is counted.
void TToolMain::closeEvent(QCloseEvent* event) {
  const bool shown = isVisible();
  // Only the player's close is asked about, not the launcher's own as a game opens.
  if (shown && !closingItself_ && autoCloneApp_.isRunning() &&
      !messageBoxes().confirm(TAutoCloneExtension::QuitDuringRunQuestion())) {
    // A refusal leaves the window open and returns before OnChildClose, so the owner's count does
    // not change.
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (shown) owner_.OnChildClose();
}

}  // namespace vintra

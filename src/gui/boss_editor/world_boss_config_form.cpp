/*
 * Runs the boss editor, a fixed-size dialog around a web page that talks to the program through a
 * script bridge. A single editor is tracked by a guarded pointer and made on first demand, with
 * the profile handed to InstallBossConfigConsumers or else the default one. That install call also
 * tells the remote resource manager how to refresh the game, reload the editor's list and run a
 * script in the page.
 */
#include "gui/boss_editor/world_boss_config_form.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <utility>

#include "base/threads.h"
#include "boss/boss_editor_scripts.h"
#include "boss/boss_script_rows.h"
#include "gui/browser/launcher_view.h"
#include "gui/browser/launcher_web_page.h"
#include "gui/browser/script_bridge.h"
#include "gui/desktop/first_screen_placement.h"
#include "launcher/page_time.h"
#include "ports/message_box.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

namespace {

// The pointer turns null when the dialog is destroyed, for instance together with its owner, so
// the next request builds a new editor instead of reaching a dead one.
QPointer<TWorldBossConfig>& Editor() {
  static QPointer<TWorldBossConfig> editor;
  return editor;
}

// Does not own the profile. It is null until one is installed and again once that profile is
// destroyed.
QPointer<QWebEngineProfile>& EditorProfile() {
  static QPointer<QWebEngineProfile> profile;
  return profile;
}

}  // namespace

// The page is built from browser_, so the class must declare browser_ before page_: members are
// initialised in declaration order, not in the order written here.
TWorldBossConfig::TWorldBossConfig(QWebEngineProfile* profile, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      browser_(new QWebEngineView(this)),
      page_(new LauncherWebPage(profile, browser_)) {
  setWindowTitle(BossEditorCaption());
  browser_->setPage(page_);
  browser_->setContextMenuPolicy(Qt::NoContextMenu);
  view_ = new LauncherView(browser_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFixedSize(kBossEditorWidth, kBossEditorHeight);

  // The bridge and the load signal are set up before the load at the end, so the page does not
  // start without them.
  bridge_ = std::make_unique<ScriptBridge>(BossScriptRows(bossApp_));
  bridge_->attach(page_, &page_->trust());
  connect(page_, &LauncherWebPage::serviceLoadedWithStatus200, this,
          &TWorldBossConfig::runLoadedScripts);

  CentreOnFirstScreen(*this);
  browser_->load(QUrl(BossListPageAddress(CurrentPageTimeValue())));
}

// The page and its view go before the bridge they call through.
TWorldBossConfig::~TWorldBossConfig() { delete browser_; }

void TWorldBossConfig::LoadAllBossConfig() {
  RunScript(BossListScript(TRemoteResourceManager::Instance().BossConfigList()));
}

// Returns before the script has run, and the script's result is dropped.
void TWorldBossConfig::RunScript(const QString& script) { page_->runJavaScript(script); }

void TWorldBossConfig::runLoadedScripts() {
  for (const QString& script : BossPageLoadedScripts(TResourceManager::Instance())) {
    RunScript(script);
  }
}

// Null while no editor exists. Callers that must not create one use this instead of
// EnsureWorldBossConfig.
TWorldBossConfig* WorldBossConfig() { return Editor(); }

TWorldBossConfig& EnsureWorldBossConfig(QWidget* owner) {
  // The owner and the profile count just at creation; an existing editor keeps those it was made
  // with.
  if (!Editor()) {
    QWebEngineProfile* profile = EditorProfile();
    Editor() = new TWorldBossConfig(
        profile != nullptr ? profile : QWebEngineProfile::defaultProfile(), owner);
  }
  return *Editor();
}

// An editor left on the page that says the service cannot be reached asks for its page again.
void OpenWorldBossConfig(QWidget* owner) {
  TWorldBossConfig& editor = EnsureWorldBossConfig(owner);
  editor.RetryIfUnreachable();
  // Blocks until the dialog closes. Closing hides the editor without deleting it, so the next
  // opening finds the same page.
  editor.exec();
}

QString TWorldBossConfig::DiscardEditsQuestion() {
  return QStringLiteral("Cấu hình đang sửa chưa được lưu. Đóng và bỏ các thay đổi?");
}

// The page knows what it has not saved; its answer comes back later, so the window stays open
// until then. A second close meanwhile waits for the same answer.
void TWorldBossConfig::reject() {
  if (askingToClose_) return;
  askingToClose_ = true;
  // The answer may come after the dialog is gone, so the callback holds a guarded pointer instead
  // of a bare this.
  const QPointer<TWorldBossConfig> self(this);
  // The typeof test makes a page without that function answer false, so such a page closes without
  // a question.
  page_->runJavaScript(QStringLiteral("typeof hasUnsavedEdits === 'function' && hasUnsavedEdits()"),
                       [self](const QVariant& unsaved) {
                         if (!self) return;
                         const bool close =
                             !unsaved.toBool() || messageBoxes().confirm(DiscardEditsQuestion());
                         self->askingToClose_ = false;
                         // Calls the base class, since this class's own reject would ask the page
                         // again.
                         if (close) self->QDialog::reject();
                       });
}

void TWorldBossConfig::RetryIfUnreachable() {
  if (view_->showsUnreachablePage()) view_->retry();
}

void InstallBossConfigConsumers(QWebEngineProfile* profile, std::function<void()> refreshGame) {
  // An editor that already exists keeps its profile; the new one serves editors made later.
  EditorProfile() = profile;
  BossConfigConsumers consumers;
  consumers.refreshGame = std::move(refreshGame);
  consumers.reloadEditorList = [] {
    if (TWorldBossConfig* editor = WorldBossConfig()) editor->LoadAllBossConfig();
  };
  // The page takes scripts on the UI thread; the editor is looked for there too.
  consumers.runInEditor = [](const QString& script) {
    runOnUi([script] {
      if (TWorldBossConfig* editor = WorldBossConfig()) editor->RunScript(script);
    });
  };
  TRemoteResourceManager::Instance().SetBossConfigConsumers(std::move(consumers));
}

}  // namespace vintra

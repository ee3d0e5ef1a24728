// The boss configuration editor: its window, the launcher's menu item and the game's event that
// open it, and the whole flow of its pages against the real service.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWebEngineView>
#include <optional>

#include "game/tool_event_bridge.h"
#include "gui/boss_editor/world_boss_config_form.h"
#include "gui/game_client_fixture.h"
#include "gui/game_window/flash_sale_form.h"
#include "gui/launcher_fixture.h"
#include "gui/page_script.h"
#include "remote/damage_boss_config_item.h"
#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "storage/resource_manager.h"
#include "support/logged_entries.h"
#include "support/scripted_flash_players.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// Serves both as the text of the launcher's menu item and as the editor's window title.
const QString kCaption = QStringLiteral("C\u1EA5u h\u00ECnh damage boss");

// The configurations live in a process-wide manager, so without this they would carry over into
// the next test.
void ClearConfigurations() {
  TRemoteResourceManager::Instance().WithBossConfigs(
      [](BossConfigMap& configs) { configs.clear(); });
}

// What the modal editor looked like while it was open; it is closed once seen.
struct SeenEditor {
  // Both pointers are kept for comparing with the expected windows.
  QWidget* window = nullptr;
  QWidget* owner = nullptr;
  QString caption;
  QSize clientSize;
};

// Closes the editor shortly after it shows modally, noting what it saw.
class ModalEditorCloser {
 public:
  // Opening the editor modally blocks the test inside the call that opens it, so the closing has
  // to come from a timer that fires in the modal event loop.
  ModalEditorCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The cast gives null both when nothing is modal and when another kind of window is; the
      // next tick, 50 ms later, tries again.
      auto* editor = qobject_cast<TWorldBossConfig*>(QApplication::activeModalWidget());
      if (editor == nullptr) return;
      seen_ = SeenEditor{editor, editor->parentWidget(), editor->windowTitle(), editor->size()};
      editor->close();
    });
    timer_.start(50);
  }
  const std::optional<SeenEditor>& seen() const { return seen_; }
  // The timer keeps running, so after a reset the same closer catches the next opening.
  void reset() { seen_.reset(); }

 private:
  QTimer timer_;
  std::optional<SeenEditor> seen_;
};

// The game's event that carries the configurations, for an account with default settings.
QString WorldBossConfigEvent(const QString& buffs) {
  // The argument is the text of a JSON array and goes in unquoted, for example [] for no
  // configurations. Tests compare the complete event text, so every other field has to match too.
  return ToolServerRequest(
      QStringLiteral("worldBossConfig"),
      ParseJson(
          QStringLiteral(
              R"({"bossConfigBuffs":%1,"bossConfigId":"","bossConfigAutoRevive":false,)"
              R"("bossConfigAutoJoin":false,"bossConfigMode":0,"bossGoodsIndex":0,"bossGoodsAmount":9999})")
              .arg(buffs)
              .toStdString()));
}

class WorldBossConfigTest : public LauncherFixture {
 protected:
  // The session gets the key the service's store holds for this device, so entries a test writes
  // straight into the store are the ones the pages load.
  WorldBossConfigTest() {
    ServiceSession session;
    session.key = service_.store().keyForDevice(os_->deviceId());
    TRemoteResourceManager::Instance().SetSession(session);
  }
  ~WorldBossConfigTest() override {
    // The order matters: work still in the global pool ends first, then the events it may have
    // posted to this thread get 50 ms to run, and only then are the windows they could touch taken
    // down.
    QThreadPool::globalInstance()->waitForDone();
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    if (TGameClient* game = CurrentGameClient()) game->StopGame();
    SetCurrentGameClient(nullptr);
    // master_ belongs to the base class and would otherwise outlive service_ and players_, which
    // are destroyed right after this body.
    master_.reset();
    TRemoteResourceManager::Instance().SetSession({});
    ClearConfigurations();
  }

  QString key() const { return TRemoteResourceManager::Instance().key(); }

  QTemporaryDir serviceFolder_;
  // Declared after the folder it works in, so the service is gone before the folder is removed.
  service::test::RunningService service_{serviceFolder_.path()};
  // In place before a test creates a TGameClient, so that the window's player is a scripted one
  // whose calls are recorded.
  ScopedFlashPlayers players_;
};

// Looks only at the items directly on the menu bar, not inside their menus, and returns null if no
// text matches exactly.
QAction* MenuItem(QMainWindow& window, const QString& caption) {
  for (QAction* item : window.menuBar()->actions()) {
    if (item->text() == caption) return item;
  }
  return nullptr;
}

TEST_F(WorldBossConfigTest, TheLaunchersMenuItemOpensTheOneEditorModallyOverTheLauncher) {
  TToolMain& launcher = openLauncher();
  QAction* item = MenuItem(launcher, kCaption);
  ASSERT_NE(item, nullptr);
  // Has to exist before the trigger, which does not return until the editor is closed.
  ModalEditorCloser closer;

  item->trigger();

  ASSERT_TRUE(closer.seen().has_value());
  EXPECT_EQ(closer.seen()->owner, &launcher);
  EXPECT_EQ(closer.seen()->caption, kCaption);
  EXPECT_EQ(closer.seen()->clientSize, QSize(685, 594));
  TWorldBossConfig* editor = WorldBossConfig();
  ASSERT_EQ(closer.seen()->window, editor);
  EXPECT_FALSE(editor->isVisible()) << "closing only hides it";
  EXPECT_EQ(editor->Browser()->contextMenuPolicy(), Qt::NoContextMenu);
  // The window is already hidden here, yet its browser goes on loading, so the list page's address
  // is awaited.
  EXPECT_TRUE(ProcessEventsUntil([&] {
    return editor->Browser()->url().path() == "/clientui/hybrid/wbconfiglist.html";
  })) << editor->Browser()->url().toString().toStdString();

  // Without the reset the first sighting would satisfy the check after the second trigger.
  closer.reset();
  item->trigger();
  ASSERT_TRUE(closer.seen().has_value());
  EXPECT_EQ(closer.seen()->window, editor) << "the same window again";
}

TEST_F(WorldBossConfigTest, ThePagesListEditAndSaveThroughBossApp) {
  // Stored before the editor opens, so the first list already has it. Its two buffs also tell it
  // apart from a new configuration with 25.
  service_.store().saveBossConfig(key(),
                                  {"A", QStringLiteral("Boss \u0111\u00EAm"), {"124", "35"}});
  // A game window over the player double hears every change.
  auto* gameWindow = new TGameClient(*master_, TResourceManager::Instance(), [] {});
  SetCurrentGameClient(gameWindow);
  // The last record is that of the window just created.
  const std::shared_ptr<ScriptedPlayerRecord> game = players_.players().controls.back();
  TWorldBossConfig& editor = EnsureWorldBossConfig(master_.get());
  // Shown without being modal, so the test keeps control and can work the pages step by step.
  editor.show();
  QWebEnginePage* page = editor.Browser()->page();

  // The list page's run() asks for the list; the load reaches it as load(...).
  ASSERT_TRUE(WaitForScriptValue(page,
                                 "Array.from(document.querySelectorAll('#configs li .name'))"
                                 ".map(function (e) { return e.textContent; }).join('|')",
                                 QStringLiteral("Boss \u0111\u00EAm")))
      << JoinedLines(LoggedEntries());

  // Edit: editConfig, the edit page, its run() and loadConfig(...).
  EvaluateScript(page, "document.querySelector('li[data-id=\"A\"] button.edit').click();");
  // Two inputs appear because the stored entry has two buffs. Until the turns element exists the
  // script yields just the path and a space, which does not match, so a half-loaded page keeps the
  // wait going.
  ASSERT_TRUE(
      WaitForScriptValue(page,
                         "location.pathname + ' ' + (document.getElementById('turns') ? "
                         "document.querySelectorAll('#turns input').length + ' ' + "
                         "document.getElementById('name').value : '')",
                         QStringLiteral("/clientui/hybrid/wbconfigedit.html 2 Boss \u0111\u00EAm")))
      << JoinedLines(LoggedEntries());

  EvaluateScript(page, QStringLiteral("document.getElementById('name').value = 'Boss tr\u01B0a';"
                                      "document.getElementById('save').click();"));
  // The service stores it, the page says so and goes back to the list, which loads again.
  ASSERT_TRUE(ProcessEventsUntil([&] {
    // Asks the service's store itself, not the page. The size staying 1 shows that the edit
    // replaced entry A and did not add another.
    const auto stored = service_.store().bossConfigs(key());
    return stored.size() == 1 && stored[0].name == QStringLiteral("Boss tr\u01B0a");
  }));
  // Only the name was edited, so the buffs must come back from the edit page unchanged.
  EXPECT_EQ(service_.store().bossConfigs(key())[0].buffs, (QStringList{"124", "35"}));
  // Path and names are checked together, since the path alone would match before the list has been
  // filled.
  ASSERT_TRUE(WaitForScriptValue(
      page,
      "location.pathname + ' ' + Array.from(document.querySelectorAll('#configs li .name'))"
      ".map(function (e) { return e.textContent; }).join('|')",
      QStringLiteral("/clientui/hybrid/wbconfiglist.html Boss tr\u01B0a")))
      << JoinedLines(LoggedEntries());

  // A new configuration: createConfig, an editor of 25 turns, a second entry on the service.
  EvaluateScript(page, "document.getElementById('create').click();");
  ASSERT_TRUE(WaitForScriptValue(
      page, "location.pathname + ' ' + document.querySelectorAll('#turns input').length",
      QStringLiteral("/clientui/hybrid/wbconfigedit.html 25")));
  EvaluateScript(page, "document.getElementById('save').click();");
  ASSERT_TRUE(ProcessEventsUntil([&] { return service_.store().bossConfigs(key()).size() == 2; }));
  const auto stored = service_.store().bossConfigs(key());
  EXPECT_EQ(stored[1].name, QStringLiteral("C\u1EA5u h\u00ECnh m\u1EDBi"));
  EXPECT_EQ(stored[1].buffs, QStringList(25, QStringLiteral("124")));
  EXPECT_EQ(stored[1].id.size(), 36);
  const QString created = QStringLiteral(R"({"id":"%1","name":"C\u1EA5u h\u00ECnh m\u1EDBi","buffs":[%2]})")
                              .arg(stored[1].id, QStringList(25, QStringLiteral("\"124\"")).join(u','));
  const QString renamed = QStringLiteral(R"({"id":"A","name":"Boss tr\u01B0a","buffs":["124","35"]})");
  // The check of the game's last call below does not wait, so the list has to show both entries
  // first.
  ASSERT_TRUE(WaitForScriptValue(page, "String(document.querySelectorAll('#configs li[data-id]').length)",
                                 QStringLiteral("2")));
  // The configurations go in the order of their ids.
  const QString both = stored[1].id < QStringLiteral("A") ? created + u',' + renamed
                                                          : renamed + u',' + created;
  // Ids compare by character code, so a new id starting with 3 comes before A and one starting
  // with b comes after it; the expected text has to allow for both.
  EXPECT_EQ(game->functionCalls().last().toStdString(),
            WorldBossConfigEvent(QLatin1Char('[') + both + u']').toStdString());

  // Remove: asked in the page, gone from the service, and the list and the game no longer have it.
  EvaluateScript(page, "document.querySelector('li[data-id=\"A\"] button.remove').click();");
  // The first click only opens the page's own dialog; the entry is removed after the confirm
  // button is clicked.
  ASSERT_TRUE(WaitForScriptValue(page, "!!document.querySelector('.dialog button.confirm')", true));
  EvaluateScript(page, "document.querySelector('.dialog button.confirm').click();");
  ASSERT_TRUE(WaitForScriptValue(page, "String(document.querySelectorAll('#configs li[data-id]').length)",
                                 QStringLiteral("1")));
  // Read without waiting: once the list shows one entry, the service must already have dropped the
  // other.
  ASSERT_EQ(service_.store().bossConfigs(key()).size(), 1u);
  EXPECT_EQ(service_.store().bossConfigs(key())[0].id, stored[1].id);
  EXPECT_EQ(game->functionCalls().last().toStdString(),
            WorldBossConfigEvent(QLatin1Char('[') + created + u']').toStdString());
  editor.hide();
}

// Closing the editor with edits it has not saved asks first; No keeps it open with the edits.
TEST_F(WorldBossConfigTest, ClosingWithUnsavedEditsAsksFirst) {
  TWorldBossConfig& editor = EnsureWorldBossConfig(master_.get());
  editor.show();
  QWebEnginePage* page = editor.Browser()->page();
  // The create button is clicked by script, so the list page's scripts must have run first.
  ASSERT_TRUE(WaitForScriptValue(page, "typeof load", QStringLiteral("function")));
  EvaluateScript(page, "document.getElementById('create').click();");
  ASSERT_TRUE(WaitForScriptValue(page, "String(document.querySelectorAll('#turns input').length)",
                                 QStringLiteral("25")));

  editor.reject();
  ASSERT_TRUE(ProcessEventsUntil([&] { return editor.isHidden(); })) << "nothing edited, nothing asked";
  EXPECT_TRUE(boxes_->texts().isEmpty());

  editor.show();
  // Setting a value from script fires no input event, so the edit has to be noticed from the value
  // itself.
  EvaluateScript(page, "document.querySelector('#turns input').value = '9';");
  // The answer is queued before reject() so that it is ready when the question comes.
  boxes_->queueAnswer(false);
  editor.reject();
  ASSERT_TRUE(ProcessEventsUntil([&] { return boxes_->texts().size() == 1; }));
  EXPECT_EQ(boxes_->texts(), QStringList{TWorldBossConfig::DiscardEditsQuestion()});
  // Nothing signals that the editor stays open, so a wrongly delayed closing is given 100 ms to
  // show itself.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(EvaluateScript(page, "document.querySelector('#turns input').value"), QStringLiteral("9"));

  boxes_->queueAnswer(true);
  editor.reject();
  EXPECT_TRUE(ProcessEventsUntil([&] { return editor.isHidden(); }));
  // The recorded texts add up: one from the refused closing and one from this one.
  EXPECT_EQ(boxes_->texts().size(), 2);
}

// The game side, over the scripted player.
class GameBossConfigTest : public GameClientFixture {
 protected:
  GameBossConfigTest() {
    // Starts from the values in force, so only the two addresses differ from what the base fixture
    // runs with.
    ProcessValues values = previous_;
    values.UiBaseUrl = ClosedLoopbackOrigin();
    values.ApiBaseUrl = ClosedLoopbackOrigin();
    SetProcessValues(values);
  }
  ~GameBossConfigTest() override {
    SetProcessValues(previous_);
    ClearConfigurations();
  }

  // Initialized after the base fixture is built and before this class's constructor body, so it
  // holds the values from before the change, which the destructor puts back.
  ProcessValues previous_ = CurrentProcessValues();
};

TEST_F(GameBossConfigTest, TheGameGetsTheConfigurationsOnItsModuleAndOnEveryRefresh) {
  TGameClient& game = open();
  SetCurrentGameClient(&game);
  ScriptedPlayerRecord& player = players_.lastControl();
  // Filled in directly, so this test needs no service to load from.
  TRemoteResourceManager::Instance().WithBossConfigs([](BossConfigMap& configs) {
    auto item = std::make_shared<TDamageBossConfigItem>();
    item->SetId("A");
    item->SetName(QStringLiteral("Boss \u0111\u00EAm"));
    item->SetBuffs({"124", "35"});
    configs["A"] = item;
  });
  const QString expected = WorldBossConfigEvent(
      QStringLiteral(R"([{"id":"A","name":"Boss \u0111\u00EAm","buffs":["124","35"]}])"));

  player.RaiseFlashCall(ToolEvent(R"({"event":"moduleLoaded","data":{"name":"AutoWorldBoss"}})"));
  // Read without waiting, so the configurations must be sent while the module's event is still
  // being handled.
  EXPECT_EQ(player.functionCalls().last(), expected);

  // What the boss operations call after a load, a save or a remove.
  const qsizetype before = player.functionCalls().size();
  const BossConfigConsumers consumers = TRemoteResourceManager::Instance().Consumers();
  // The function is called just below, so the test stops here if the game window has not
  // registered one.
  ASSERT_TRUE(consumers.refreshGame);
  consumers.refreshGame();
  ASSERT_EQ(player.functionCalls().size(), before + 1);
  EXPECT_EQ(player.functionCalls().last(), expected);
  consumers.reloadEditorList();  // no editor: nothing happens
  consumers.runInEditor("saveSuccess();");
  // Lets anything the two editor calls might have queued run, so the unchanged count below means
  // something.
  settle();
  EXPECT_EQ(player.functionCalls().size(), before + 1);
}

TEST_F(GameBossConfigTest, TheGamesEventOpensTheEditorModallyOverTheGameWindow) {
  TGameClient& game = open();
  ModalEditorCloser closer;

  // Returns only after the closer has shut the editor, which is why the next check needs no wait.
  players_.lastControl().RaiseFlashCall(ToolEvent(R"({"event":"openWorldBossSetupUI","data":""})"));

  ASSERT_TRUE(closer.seen().has_value());
  EXPECT_EQ(closer.seen()->owner, &game);
  EXPECT_EQ(closer.seen()->caption, kCaption);
  EXPECT_EQ(WorldBossConfig(), closer.seen()->window);
}

// A clone run deletes its game windows; the boss editor and the sale window that the first of
// them opened stay for the rest of the process, shown as they were.
TEST_F(GameBossConfigTest, TheEditorAndTheSaleWindowOutliveTheGameWindowThatOpenedThem) {
  TGameClient* game = &open();
  // A QPointer turns null when its object is destroyed, so the checks after the delete can tell
  // whether the window survived without touching freed memory.
  const QPointer<TWorldBossConfig> editor = &EnsureWorldBossConfig(game);
  QAction* saleHunt = menuItem(*game, QStringLiteral(" Săn Sale"));
  saleHunt->setVisible(true);
  saleHunt->trigger();
  const QPointer<TFlashSaleForm> sale = CurrentFlashSaleForm();
  ASSERT_TRUE(sale);
  // At this point the sale window is a child of the game window, and Qt would delete it along with
  // its parent unless it is moved first.
  ASSERT_EQ(sale->parentWidget(), game);

  game->ForceClose = true;
  game->close();
  // The fixture's list is emptied before the window is deleted by hand, so no entry for it is left
  // there.
  windows_.clear();
  delete game;

  ASSERT_TRUE(editor);
  ASSERT_TRUE(sale);
  EXPECT_EQ(WorldBossConfig(), editor.data());
  EXPECT_EQ(CurrentFlashSaleForm(), sale.data());
  // Qt hides a widget when its parent changes, so still being visible means it was shown again
  // after the move.
  EXPECT_TRUE(sale->isVisible());
  EXPECT_EQ(sale->parentWidget(), &master_);
  sale->hide();
}

}  // namespace
}  // namespace vintra

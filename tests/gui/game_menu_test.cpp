/*
 * Drives the menu of a game window from both sides and checks what passes between menu and movie.
 * Events raised on a scripted player stand for the movie speaking and should reveal, add, change
 * or remove menu items, while triggered items should leave a request in the player's recorded
 * function calls. The expected requests are built with ToolServerRequest and compared as whole
 * strings, so both the event name and its data must match. Account settings, the automation's
 * command and the flash sale window are reached through globals or singletons rather than through
 * the window, so tests that change them affect state beyond their own window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "automation/auto_controller.h"
#include "base/error.h"
#include "game/tool_event_bridge.h"
#include "gui/game_client_fixture.h"
#include "gui/game_window/flash_sale_form.h"
#include "login/login_values.h"
#include "storage/account_config.h"
#include "storage/tool_config.h"
#include "support/logged_entries.h"
#include "support/scripted_number_input.h"

namespace vintra {
namespace {

using GameMenuTest = GameClientFixture;

// The leading spaces belong to the captions. Items are matched by exact text, so a caption changed
// in the menu must be changed here too, or the item silently drops out of every visibility check.
const QStringList kToolCommands = {
    " Dọn túi", " Mở kho ma pháp", " Nhận Thư", " Săn Sale", "Tăng thời gian turn",
    "Cường hóa +12 nhanh", "Tái tạo nhanh", "Rút Exp", " Cheat Speed"};

// Searches the whole object tree below the window, so commands inside submenus are found as well
// as those on the bar. Items with other captions, such as the screenshot item or the dynamic ones,
// are passed over.
QStringList VisibleToolCommands(TGameClient& window) {
  QStringList visible;
  for (QAction* item : window.findChildren<QAction*>()) {
    if (kToolCommands.contains(item->text()) && item->isVisible()) visible.append(item->text());
  }
  // The order of findChildren follows object ownership and not the menu, so callers compare sorted
  // lists.
  visible.sort();
  return visible;
}

// Puts the module name into a moduleLoaded event as the movie would raise it. The name goes in
// unescaped, so it must hold no quotes or backslashes.
QString Announcement(const char* module) {
  return ToolEvent(QStringLiteral(R"({"event":"moduleLoaded","data":{"name":"%1"}})").arg(QLatin1String(module)));
}

// Builds an expected request from an event name and its data written as JSON. Parsing the data
// first means that spacing in the literal has no influence on the comparison.
QString Sent(const char* event, const char* data) {
  return ToolServerRequest(QString::fromLatin1(event), ParseJson(data));
}

// The menu bar and its submenus hold their items in the designed order, hidden ones included.
TEST_F(GameMenuTest, TheMenuHoldsItsItemsInTheDesignedOrder) {
  TGameClient& window = open();
  // Works on any action list, so the bar and each submenu are compared by the same rule: same
  // captions, same order, nothing extra.
  const auto captions = [](const QList<QAction*>& items) {
    QStringList texts;
    for (const QAction* item : items) texts.append(item->text());
    return texts;
  };
  // actions() returns hidden items too, which is why commands whose module has not been announced
  // appear in this list.
  const QList<QAction*> bar = window.menuBar()->actions();
  EXPECT_EQ(captions(bar),
            (QStringList{" Giao diện", " Đổi server", "Tiện ích", " Cheat Speed", " Mở kho ma pháp",
                         " Nhận Thư", " Dọn túi", " Săn Sale", " Hiện Bảng Cài Đặt", " Xóa Cache",
                         " Test "}));
  // The caption must belong to an item that opens a submenu, since menu() is null for a plain
  // command. Captions arrive as UTF-8 bytes and are converted before the lookup.
  const auto submenu = [&](const char* caption) {
    return captions(menuItem(window, QString::fromUtf8(caption))->menu()->actions());
  };
  EXPECT_EQ(submenu(" Giao diện"), (QStringList{"Xấu", "Bình thường", "Đẹp"}));
  EXPECT_EQ(submenu("Tiện ích"), (QStringList{"Cường hóa +12 nhanh", "Tái tạo nhanh", "Rút Exp",
                                              "Chụp ảnh màn hình", "Tăng thời gian turn"}));
  EXPECT_EQ(submenu("Tăng thời gian turn"), (QStringList{"Tắt", "Tối đa", "Tùy chỉnh"}));
  EXPECT_EQ(submenu(" Cheat Speed"), (QStringList{"Tốc độ mặc định", "Tốc độ tối ưu",
                                                  "Tốc độ tối đa", "Tốc độ tùy chỉnh"}));
}

// Opens a new window for each module, so commands revealed by an earlier case cannot be mistaken
// for those of the current one. An empty list means the announcement is accepted but shows no
// command. The last case, "cleanbag", shows that names are matched with their case: it reveals
// nothing, whereas "CleanBag" reveals three commands.
TEST_F(GameMenuTest, EachModuleRevealsExactlyItsCommands) {
  const struct {
    const char* module;
    QStringList commands;
  } cases[] = {
      {"CleanBag", {" Dọn túi", " Mở kho ma pháp", " Nhận Thư"}},
      {"FlashSaleHelper", {" Săn Sale"}},
      {"WidenTurnTime", {"Tăng thời gian turn"}},
      {"FastStrength", {"Cường hóa +12 nhanh"}},
      {"FastWasteRecycle", {"Tái tạo nhanh"}},
      {"DestroyExp", {"Rút Exp"}},
      {"CheatSpeed", {" Cheat Speed"}},
      {"SilentlyDig", {}},
      {"WidenAngle", {}},
      {"AimBot", {}},
      {"AutoUnlockBag", {}},
      {"cleanbag", {}},
  };
  for (const auto& test : cases) {
    TGameClient& window = open();
    EXPECT_EQ(VisibleToolCommands(window), QStringList()) << test.module;
    ASSERT_TRUE(players_.lastControl().RaiseFlashCall(Announcement(test.module)));
    // The table is const, so a copy is sorted to match the sorted result of VisibleToolCommands.
    QStringList expected = test.commands;
    expected.sort();
    EXPECT_EQ(VisibleToolCommands(window), expected) << test.module;
    // Revealing a command is a change to the menu alone; nothing is sent back to the movie for
    // these modules.
    EXPECT_TRUE(players_.lastControl().functionCalls().isEmpty()) << test.module;
  }
}

// Clicks run in table order on one window, and that order matters for toggles: the first click on
// "Tái tạo nhanh" sends enable true and the second sends false. Moving or repeating a toggle's row
// changes the value it must expect.
TEST_F(GameMenuTest, EveryCommandSendsItsExactEvent) {
  TGameClient& window = open();
  const struct {
    const char* caption;
    QString request;
  } cases[] = {
      {"Cường hóa +12 nhanh", Sent("fastStrength", "{}")},
      {"Tái tạo nhanh", Sent("fastWasteRecycle", R"({"enable":true})")},
      {"Tái tạo nhanh", Sent("fastWasteRecycle", R"({"enable":false})")},
      {"Rút Exp", Sent("destroyExp", R"({"enable":true})")},
      {"Tắt", Sent("widenTurnTimeExecute", R"({"enable":false,"time":10})")},
      {"Tối đa", Sent("widenTurnTimeExecute", R"({"enable":true,"time":7})")},
      {"Tốc độ mặc định", Sent("cheatSpeedApply", R"({"speed":1})")},
      {"Tốc độ tối ưu", Sent("cheatSpeedApply", R"({"speed":1.7})")},
      {"Tốc độ tối đa", Sent("cheatSpeedApply", R"({"speed":5})")},
      {" Mở kho ma pháp", Sent("openMagicBag", "{}")},
      {" Nhận Thư", Sent("readAllMails", "{}")},
      {" Dọn túi", Sent("startCleanBag", "{}")},
  };
  for (const auto& test : cases) {
    menuItem(window, QString::fromUtf8(test.caption))->trigger();
    EXPECT_EQ(players_.lastControl().functionCalls().last(), test.request) << test.caption;
  }
  // The loop looks only at the latest request, so this total catches a click that sends two
  // requests or opening the window sending one of its own.
  EXPECT_EQ(players_.lastControl().functionCalls().size(), std::size(cases));
}

// Follows the marks of the turn time and speed items from their starting state through clicks and
// a direct call to cheatSpeedApply. A marked item is both checked and bold, and the mark has to
// leave the old item when it reaches the new one.
TEST_F(GameMenuTest, OnlyTheCommandsMarkTheRadioItems) {
  TGameClient& window = open();
  const auto marked = [&](const char* caption) {
    QAction* item = menuItem(window, QString::fromUtf8(caption));
    return item->isChecked() && item->font().bold();
  };
  // These two are marked before any command has been given.
  EXPECT_TRUE(marked("Tối đa"));
  EXPECT_TRUE(marked("Tốc độ mặc định"));

  menuItem(window, QStringLiteral("Tốc độ tối ưu"))->trigger();
  EXPECT_TRUE(marked("Tốc độ tối ưu"));
  EXPECT_FALSE(marked("Tốc độ mặc định"));

  // A speed that is no preset marks the custom item, even from outside the menu.
  window.cheatSpeedApply(0.4);
  EXPECT_TRUE(marked("Tốc độ tùy chỉnh"));
  EXPECT_FALSE(marked("Tốc độ tối ưu"));
  EXPECT_EQ(players_.lastControl().functionCalls().last(), Sent("cheatSpeedApply", R"({"speed":0.4})"));

  menuItem(window, QStringLiteral("Tắt"))->trigger();
  EXPECT_TRUE(marked("Tắt"));
  EXPECT_FALSE(marked("Tối đa"));

  // The settings board flips with each click after sending.
  QAction* board = menuItem(window, QStringLiteral(" Hiện Bảng Cài Đặt"));
  // trigger() is ignored on an action that was explicitly disabled, so the item is enabled first.
  board->setEnabled(true);
  board->trigger();
  EXPECT_FALSE(board->isChecked());
  EXPECT_EQ(players_.lastControl().functionCalls().last(), Sent("openSettingBoard", "{}"));
}

// Takes module-defined items through their life: add, refused duplicate, click, update, remove and
// add again. With toggleMode true a click flips the check and sends the new state; with toggleMode
// false a click sends the current state and leaves it alone.
TEST_F(GameMenuTest, DynamicItemsAreAddedUpdatedClickedAndRemoved) {
  TGameClient& window = open();
  ScriptedPlayerRecord& player = players_.lastControl();
  const QString add = ToolEvent(
      QStringLiteral(R"({"event":"addDynamicMenuItem","data":{"caption":"Câu cá","id":101,"toggleMode":true,"event":"autoFishing"}})"));
  player.RaiseFlashCall(add);
  player.RaiseFlashCall(add);
  QAction* fishing = menuItem(window, QStringLiteral("Câu cá"));
  ASSERT_NE(fishing, nullptr);
  EXPECT_EQ(window.findChildren<QAction*>().count(fishing), 1);
  // The second, identical add is refused with one log entry instead of making another item.
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Duplicates not allowed")).size(), 1);
  EXPECT_TRUE(fishing->isEnabled());
  EXPECT_FALSE(fishing->isChecked());

  // The item starts unchecked, so two clicks send checked true and then false and leave it as it
  // began.
  fishing->trigger();
  fishing->trigger();
  EXPECT_EQ(player.functionCalls().mid(player.functionCalls().size() - 2),
            (QStringList{Sent("autoFishing", R"({"checked":true})"), Sent("autoFishing", R"({"checked":false})")}));

  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"addDynamicMenuItem","data":{"caption":"Báo danh","id":102,"toggleMode":false,"event":"signIn"}})")));
  QAction* signIn = menuItem(window, QStringLiteral("Báo danh"));
  // The update finds its item by id, 102 here, and sets the enabled and checked states together.
  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"updateDynamicMenuItem","data":{"id":102,"remove":false,"enable":false,"visible":true,"checked":true}})")));
  EXPECT_FALSE(signIn->isEnabled());
  EXPECT_TRUE(signIn->isChecked());
  // The update disabled the item explicitly, and a disabled action ignores trigger(), so the test
  // enables it again before clicking.
  signIn->setEnabled(true);
  signIn->trigger();
  EXPECT_EQ(player.functionCalls().last(), Sent("signIn", R"({"checked":true})"));
  EXPECT_TRUE(signIn->isChecked());

  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"updateDynamicMenuItem","data":{"id":101,"remove":true}})")));
  settle();
  // Counts by caption rather than through the fishing pointer, which must not be used once the
  // removal has destroyed the item.
  const auto fishingItems = [&] {
    qsizetype count = 0;
    for (QAction* item : window.findChildren<QAction*>()) count += item->text() == QStringLiteral("Câu cá");
    return count;
  };
  EXPECT_EQ(fishingItems(), 0);
  player.RaiseFlashCall(add);
  EXPECT_EQ(fishingItems(), 1);
  // Still the single entry from the first duplicate: after its removal the same item is accepted
  // again as new.
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Duplicates not allowed")).size(), 1);
}

// Fixed items of "Tiện ích" have id 0: a remove update reaches the last of them once no module
// item with id 0 follows it. It leaves the menu but stays the window's, so that revealing it later
// is safe; only the module's own items are destroyed.
TEST_F(GameMenuTest, ARemoveWithIdZeroTakesAFixedItemOutWithoutDestroyingIt) {
  TGameClient& window = open();
  ScriptedPlayerRecord& player = players_.lastControl();
  QAction* turnTime = menuItem(window, QStringLiteral("Tăng thời gian turn"));
  ASSERT_NE(turnTime, nullptr);
  QMenu* tools = menuItem(window, QStringLiteral("Tiện ích"))->menu();
  // A QPointer turns null when its object is destroyed, so it can tell an item that was deleted
  // from one merely taken out of the menu.
  const QPointer<QAction> fixed(turnTime);
  const QString removeZero = ToolEvent(
      QStringLiteral(R"({"event":"updateDynamicMenuItem","data":{"id":0,"remove":true}})"));

  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"addDynamicMenuItem","data":{"caption":"Số không","id":0,"toggleMode":false,"event":"zero"}})")));
  const QPointer<QAction> moduleZero(menuItem(window, QStringLiteral("Số không")));
  ASSERT_TRUE(moduleZero);
  // Two items now have id 0. The module's item was added after the fixed one, so this first
  // removal takes it and leaves the fixed item in the menu.
  ASSERT_TRUE(player.RaiseFlashCall(removeZero));
  EXPECT_FALSE(moduleZero) << "the module's own item is destroyed";
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(tools->actions().contains(fixed.data()));

  // With the module's item gone, the same event now reaches the last fixed item, "Tăng thời gian
  // turn".
  ASSERT_TRUE(player.RaiseFlashCall(removeZero));
  ASSERT_TRUE(fixed) << "the fixed item is only taken out";
  EXPECT_FALSE(tools->actions().contains(fixed.data()));
  // The window still reaches the item when its module is announced, although no menu lists it any
  // more. Had the removal deleted it, this step would touch a dead object.
  ASSERT_TRUE(player.RaiseFlashCall(Announcement("WidenTurnTime")));
  EXPECT_TRUE(fixed->isVisible());
  settle();
  EXPECT_TRUE(fixed);
}

// Announces the same module twice, first without a bag password and then with one. Only the second
// announcement may send unlockBag.
TEST_F(GameMenuTest, TheBagIsUnlockedOnlyWithTheAutomationsBagPassword) {
  open();
  ScriptedPlayerRecord& player = players_.lastControl();
  player.RaiseFlashCall(Announcement("AutoUnlockBag"));
  EXPECT_TRUE(player.functionCalls().isEmpty());

  TAutoController::Instance().SetCommand(QStringLiteral("61|62|31323334|3132|"));
  player.RaiseFlashCall(Announcement("AutoUnlockBag"));
  // The controller is a singleton that outlives this test, so its command is emptied again, before
  // the check, so that a failed expectation cannot leave the password set for later tests.
  TAutoController::Instance().SetCommand(QStringLiteral("||||"));
  EXPECT_EQ(player.functionCalls(), QStringList{Sent("unlockBag", R"({"pwd":"1234"})")});
}

// Follows the boss settings in both directions: the movie's save event writes them to the
// account's file, and the AutoWorldBoss announcement makes the window send them back. The save
// event names no buffs, so the request carries an empty list for them.
TEST_F(GameMenuTest, BossSettingsGoToTheGameAndComeBackIntoTheAccountFile) {
  open();
  ScriptedPlayerRecord& player = players_.lastControl();
  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"saveWorldBossConfig","data":{"bossConfigId":"A1","bossConfigAutoJoin":true,)"
      R"("bossConfigAutoRevive":false,"bossConfigMode":2,"bossGoodsIndex":3,"bossGoodsAmount":40}})")));
  const auto saved = TAccountConfig::Load(QStringLiteral("player01"));
  EXPECT_EQ(saved->BossConfigId(), QStringLiteral("A1"));
  EXPECT_EQ(saved->BossGoodsAmount(), 40);

  player.RaiseFlashCall(Announcement("AutoWorldBoss"));
  EXPECT_EQ(player.functionCalls().last(),
            Sent("worldBossConfig", R"({"bossConfigBuffs":[],"bossConfigId":"A1","bossConfigAutoRevive":false,)"
                                    R"("bossConfigAutoJoin":true,"bossConfigMode":2,"bossGoodsIndex":3,"bossGoodsAmount":40})"));
}

}  // namespace
}  // namespace vintra

namespace vintra {
namespace {

// The settings belong to the window's account, even when another game opened since; an event
// with a faulty field changes nothing, so no half of it reaches the next save.
TEST_F(GameMenuTest, BossSettingsStayWithTheWindowsAccountAndAFaultyEventChangesNothing) {
  open();
  ScriptedPlayerRecord& player = players_.lastControl();
  ZingUsername = QStringLiteral("other01");  // another game window opened since
  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"saveWorldBossConfig","data":{"bossConfigId":"A1","bossConfigAutoJoin":true,)"
      R"("bossConfigAutoRevive":false,"bossConfigMode":2,"bossGoodsIndex":3,"bossGoodsAmount":40}})")));
  // The faulty field, a text where bossGoodsIndex needs a number, comes after valid ones. Applying
  // fields one at a time would already have stored "HALF" when the fault is met.
  player.RaiseFlashCall(ToolEvent(QStringLiteral(
      R"({"event":"saveWorldBossConfig","data":{"bossConfigId":"HALF","bossConfigAutoJoin":false,)"
      R"("bossConfigAutoRevive":true,"bossConfigMode":1,"bossGoodsIndex":"x","bossGoodsAmount":1}})")));
  player.RaiseFlashCall(Announcement("AutoWorldBoss"));

  EXPECT_EQ(TAccountConfig::Load(QStringLiteral("player01"))->BossConfigId(), QStringLiteral("A1"));
  // An empty id shows that the save did not follow the changed global user name.
  EXPECT_EQ(TAccountConfig::Load(QStringLiteral("other01"))->BossConfigId(), QString());
  EXPECT_EQ(player.functionCalls().last(),
            Sent("worldBossConfig", R"({"bossConfigBuffs":[],"bossConfigId":"A1","bossConfigAutoRevive":false,)"
                                    R"("bossConfigAutoJoin":true,"bossConfigMode":2,"bossGoodsIndex":3,"bossGoodsAmount":40})"));
}

// Answers the number questions from a queue, one entry per click, with a cancel counting as an
// answer. It checks what is asked, what is sent and which item ends up marked.
TEST_F(GameMenuTest, TheCustomValuesAreAskedAndSentWithTheirMarks) {
  ScopedNumberInput input;
  TGameClient& window = open();
  const auto marked = [&](const char* caption) {
    return menuItem(window, QString::fromUtf8(caption))->font().bold();
  };
  input->queueNumber(6);
  input->queueNumber(1);
  input->queueCancel();
  for (int click = 0; click < 3; ++click) menuItem(window, QStringLiteral("Tùy chỉnh"))->trigger();
  EXPECT_EQ(input->asked().at(0), (AskedNumber{&window, "Tăng thời gian turn", "Nhập thời gian turn:", 1, 6, 1, 6}));
  // The request carries one more than the number entered: 6 is sent as 7, the same as "Tối đa",
  // and 1 is sent as 2. The third click was cancelled and adds no request.
  EXPECT_EQ(players_.lastControl().functionCalls(),
            (QStringList{Sent("widenTurnTimeExecute", R"({"enable":true,"time":7})"),
                         Sent("widenTurnTimeExecute", R"({"enable":true,"time":2})")}));
  EXPECT_TRUE(marked("Tùy chỉnh"));

  // 1.7 is also the speed of the preset "Tốc độ tối ưu", yet a value typed through the custom item
  // marks the custom item.
  input->queueNumber(1.7);
  menuItem(window, QStringLiteral("Tốc độ tùy chỉnh"))->trigger();
  EXPECT_EQ(input->asked().back(), (AskedNumber{&window, "Cheat Speed", "Nhập tỉ lệ cheat speed", 0.4, 10, 0.1, 1}));
  EXPECT_EQ(players_.lastControl().functionCalls().last(), Sent("cheatSpeedApply", R"({"speed":1.7})"));
  EXPECT_TRUE(marked("Tốc độ tùy chỉnh"));
  EXPECT_FALSE(marked("Tốc độ mặc định"));

  // Cancelling asks and sends nothing, and the marks stay where they were.
  menuItem(window, QStringLiteral("Tốc độ mặc định"))->trigger();
  // Counted after the click on the default speed, whose own request would otherwise look like one
  // sent by the cancelled question.
  const qsizetype sent = players_.lastControl().functionCalls().size();
  input->queueCancel();
  menuItem(window, QStringLiteral("Tốc độ tùy chỉnh"))->trigger();
  EXPECT_EQ(players_.lastControl().functionCalls().size(), sent);
  EXPECT_TRUE(marked("Tốc độ mặc định"));
  // A checkable action changes its check by itself when triggered, before its handler runs, so a
  // cancelled question has to put the check back.
  EXPECT_FALSE(menuItem(window, QStringLiteral("Tốc độ tùy chỉnh"))->isChecked());

  // A speed set from elsewhere (the sale hunter) marks what was sent.
  for (const auto& [speed, caption] : {std::pair{0.4, "Tốc độ tùy chỉnh"}, std::pair{5.0, "Tốc độ tối đa"}}) {
    window.cheatSpeedApply(speed);
    EXPECT_TRUE(marked(caption)) << caption;
    EXPECT_EQ(window.CurrentSpeed(), speed);
  }
}

// Raises the same list before and after the flash sale window is opened. The early one must not
// open the window, and afterwards there is one row, not two.
TEST_F(GameMenuTest, TheSaleListGoesToTheFlashSaleWindowOnceItIsOpen) {
  TGameClient& window = open();
  ScriptedPlayerRecord& player = players_.lastControl();
  const QString list = ToolEvent(QStringLiteral(
      R"({"event":"sendSaleItemsList","data":[{"name":"Đá","bagId":"1","templateId":"11"}]})"));
  player.RaiseFlashCall(list);
  EXPECT_EQ(CurrentFlashSaleForm(), nullptr);

  menuItem(window, QStringLiteral(" Săn Sale"))->trigger();
  ASSERT_NE(CurrentFlashSaleForm(), nullptr);
  EXPECT_EQ(CurrentFlashSaleForm()->windowTitle(), QStringLiteral("player01"));
  player.RaiseFlashCall(list);
  EXPECT_EQ(CurrentFlashSaleForm()->Rows().size(), 1U);
  CurrentFlashSaleForm()->hide();
}

}  // namespace
}  // namespace vintra

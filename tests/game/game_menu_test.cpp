/*
 * Exercises the game menu's logic without a window. A click or an answer goes into GameMenu and a
 * step comes out, carrying an event for the tool module, a command for the window or a question
 * for the user. The menu remembers which radio items are marked; clicks, answers, applied speeds
 * and reported qualities move those marks. DynamicMenuItems handles the entries added at run time,
 * keyed by id, and decides for each click which checked state the item ends up with and which
 * event goes out.
 */
#include "game/game_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "codec/ascii_json.h"
#include "game/dynamic_menu_items.h"

namespace vintra {
namespace {

using Item = GameMenuItem;

// An event as "name {json}", so a table of cases reads like what the tool module receives.
QString Text(const std::optional<ToolModuleEvent>& event) {
  // The marker keeps a missing event apart from an event without data, which ends in {}.
  if (!event) return QStringLiteral("(none)");
  return event->name + QLatin1Char(' ') + QString::fromStdString(WriteAsciiJson(event->data));
}

// Asks about every row instead of the expected item alone, so a mark left behind on the previous
// radio item shows up in the comparison.
std::set<Item> MarkedItems(const GameMenu& menu) {
  std::set<Item> marked;
  for (const GameMenuRow& row : GameMenuRows()) {
    if (menu.IsMarked(row.item)) marked.insert(row.item);
  }
  return marked;
}

// Every item sits in the bar or in a submenu listed before it, and no item is listed twice.
TEST(GameMenuRowsTest, EachItemHasOneRowUnderAnEarlierSubmenu) {
  // The bar has no row of its own, so both sets start with it: rows may name it as parent, and the
  // final count includes it.
  std::set<Item> seen{Item::Bar};
  std::set<Item> submenus{Item::Bar};
  for (const GameMenuRow& row : GameMenuRows()) {
    EXPECT_TRUE(submenus.count(row.parent)) << row.caption.toStdString();
    EXPECT_TRUE(seen.insert(row.item).second) << row.caption.toStdString();
    // A submenu is entered after its own parent check, so a row can name neither itself nor a
    // later row as its parent.
    if (row.submenu) submenus.insert(row.item);
  }
  // Counts on the items being numbered from 0 with CompactSize last. An item without a row leaves
  // the set one short, and an item added behind CompactSize needs this line changed.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(Item::CompactSize) + 1);
}

TEST(GameMenuTest, EachCommandSendsItsEventOrRunsItsWindowCommand) {
  const struct {
    Item item;
    // The state the click gives the item. FastWasteRecycle and DestroyExp pass it on as enable,
    // while the turn time and speed items send fixed values.
    bool checked;
    const char* event;
    WindowCommand command;
    // Has a meaning beside ChangeQuality alone, since 0 stands both for low quality and for a step
    // that has nothing to do with quality.
    std::int32_t quality;
  } cases[] = {
      {Item::FastStrength, false, "fastStrength {}", WindowCommand::None, 0},
      {Item::FastWasteRecycle, true, R"(fastWasteRecycle {"enable":true})", WindowCommand::None, 0},
      {Item::FastWasteRecycle, false, R"(fastWasteRecycle {"enable":false})", WindowCommand::None,
       0},
      {Item::DestroyExp, true, R"(destroyExp {"enable":true})", WindowCommand::None, 0},
      {Item::TurnTimeOff, true, R"(widenTurnTimeExecute {"enable":false,"time":10})",
       WindowCommand::None, 0},
      {Item::TurnTimeMaximum, true, R"(widenTurnTimeExecute {"enable":true,"time":7})",
       WindowCommand::None, 0},
      {Item::SpeedDefault, true, R"(cheatSpeedApply {"speed":1})", WindowCommand::None, 0},
      {Item::SpeedOptimal, true, R"(cheatSpeedApply {"speed":1.7})", WindowCommand::None, 0},
      {Item::SpeedMaximum, true, R"(cheatSpeedApply {"speed":5})", WindowCommand::None, 0},
      {Item::MagicBag, false, "openMagicBag {}", WindowCommand::None, 0},
      {Item::CleanMail, false, "readAllMails {}", WindowCommand::None, 0},
      {Item::CleanBag, false, "startCleanBag {}", WindowCommand::None, 0},
      {Item::SettingsBoard, false, "openSettingBoard {}", WindowCommand::None, 0},
      {Item::QualityLow, true, "(none)", WindowCommand::ChangeQuality, 0},
      {Item::QualityMedium, true, "(none)", WindowCommand::ChangeQuality, 1},
      {Item::QualityHigh, true, "(none)", WindowCommand::ChangeQuality, 2},
      {Item::ChangeServer, false, "(none)", WindowCommand::ChangeServer, 0},
      {Item::Screenshot, false, "(none)", WindowCommand::Screenshot, 0},
      {Item::SaleHunt, false, "(none)", WindowCommand::OpenFlashSale, 0},
      {Item::CleanCaches, false, "(none)", WindowCommand::CleanCaches, 0},
      {Item::CompactSize, false, "(none)", WindowCommand::CompactSize, 0},
  };
  for (const auto& test : cases) {
    // A fresh menu for each case keeps the marks of earlier clicks out of the result.
    GameMenu menu;
    const GameMenuStep step = menu.Clicked(test.item, test.checked);
    const std::string caption = GameMenuRowOf(test.item).caption.toStdString();
    EXPECT_EQ(Text(step.event), QString::fromUtf8(test.event)) << caption;
    EXPECT_EQ(step.command, test.command) << caption;
    EXPECT_EQ(step.quality, test.quality) << caption;
    EXPECT_FALSE(step.question) << caption;
  }
}

TEST(GameMenuTest, RadioItemsAreMarkedOnlyByTheirCommands) {
  GameMenu menu;
  // A new menu already has a turn time and a speed marked but no quality, which stays unmarked
  // until MarkQuality reports one.
  EXPECT_EQ(MarkedItems(menu), (std::set<Item>{Item::TurnTimeMaximum, Item::SpeedDefault}));

  // Each of these calls moves the mark within its own group: the speed click leaves the turn time
  // as it was, and the other way round.
  menu.Clicked(Item::SpeedMaximum, true);
  menu.Clicked(Item::TurnTimeOff, true);
  menu.MarkQuality(2);
  EXPECT_EQ(MarkedItems(menu),
            (std::set<Item>{Item::TurnTimeOff, Item::SpeedMaximum, Item::QualityHigh}));

  // A quality click only asks the window; the quality it reaches marks itself.
  menu.Clicked(Item::QualityLow, true);
  // The quality items stand for 0, 1 and 2, so 3 matches none of them and the mark stays on the
  // high one.
  menu.MarkQuality(3);
  EXPECT_TRUE(menu.IsMarked(Item::QualityHigh));
  // The questions mark nothing until they are answered.
  menu.Clicked(Item::SpeedCustom, true);
  menu.Clicked(Item::TurnTimeCustom, true);
  EXPECT_EQ(MarkedItems(menu),
            (std::set<Item>{Item::TurnTimeOff, Item::SpeedMaximum, Item::QualityHigh}));
}

// A speed from outside the menu (the sale window's 0.4) marks its preset or the custom item.
TEST(GameMenuTest, AppliedSpeedsMarkTheirPresetOrTheCustomItem) {
  // A preset has to be met closely: 1.7 marks SpeedOptimal, but 1.70001 counts as custom and is
  // sent without rounding.
  const struct {
    double speed;
    Item marked;
    const char* event;
  } cases[] = {
      {0.4, Item::SpeedCustom, R"(cheatSpeedApply {"speed":0.4})"},
      {1.7, Item::SpeedOptimal, R"(cheatSpeedApply {"speed":1.7})"},
      {5, Item::SpeedMaximum, R"(cheatSpeedApply {"speed":5})"},
      {1.70001, Item::SpeedCustom, R"(cheatSpeedApply {"speed":1.70001})"},
  };
  for (const auto& test : cases) {
    GameMenu menu;
    EXPECT_EQ(Text(menu.ApplySpeed(test.speed)), QString::fromUtf8(test.event)) << test.speed;
    EXPECT_TRUE(menu.IsMarked(test.marked)) << test.speed;
    // The custom mark does not tell which speed applies, so the menu must keep the number itself,
    // unrounded.
    EXPECT_EQ(menu.Speed(), test.speed);
  }
}

TEST(GameMenuTest, CustomValuesAreAskedAndTheirAnswersSentAndMarked) {
  GameMenu menu;
  // The click yields a question and no event. The event follows when the answer comes back through
  // Answered with the same item.
  const GameMenuStep turnTime = menu.Clicked(Item::TurnTimeCustom, true);
  ASSERT_TRUE(turnTime.question);
  EXPECT_EQ(turnTime.question->title, QStringLiteral("Tăng thời gian turn"));
  EXPECT_EQ(turnTime.question->prompt, QStringLiteral("Nhập thời gian turn:"));
  // The four numbers are compared in the order minimum, maximum, step and start; the turn time
  // question starts at its maximum.
  EXPECT_EQ((std::vector<double>{turnTime.question->minimum, turnTime.question->maximum,
                                 turnTime.question->step, turnTime.question->start}),
            (std::vector<double>{1, 6, 1, 6}));
  EXPECT_FALSE(turnTime.event);
  // The module receives one more than the answer: 6 goes out as 7, the time TurnTimeMaximum sends,
  // and 1 goes out as 2. The allowed answers 1 to 6 therefore become 2 to 7.
  EXPECT_EQ(Text(menu.Answered(Item::TurnTimeCustom, 6).event),
            QStringLiteral(R"(widenTurnTimeExecute {"enable":true,"time":7})"));
  EXPECT_EQ(Text(menu.Answered(Item::TurnTimeCustom, 1).event),
            QStringLiteral(R"(widenTurnTimeExecute {"enable":true,"time":2})"));
  EXPECT_TRUE(menu.IsMarked(Item::TurnTimeCustom));

  // Unlike the turn time, a speed goes out exactly as it was answered.
  const GameMenuStep speed = menu.Clicked(Item::SpeedCustom, true);
  ASSERT_TRUE(speed.question);
  EXPECT_EQ(speed.question->title, QStringLiteral("Cheat Speed"));
  EXPECT_EQ(speed.question->prompt, QStringLiteral("Nhập tỉ lệ cheat speed"));
  EXPECT_EQ((std::vector<double>{speed.question->minimum, speed.question->maximum,
                                 speed.question->step, speed.question->start}),
            (std::vector<double>{0.4, 10, 0.1, 1}));
  // A custom answer equal to a preset still leaves the custom item marked.
  EXPECT_EQ(Text(menu.Answered(Item::SpeedCustom, 1.7).event),
            QStringLiteral(R"(cheatSpeedApply {"speed":1.7})"));
  // An answer marks the item that asked, whereas ApplySpeed with the same 1.7 marks SpeedOptimal.
  // The turn time mark from the earlier answer is untouched.
  EXPECT_EQ(MarkedItems(menu), (std::set<Item>{Item::TurnTimeCustom, Item::SpeedCustom}));
}

TEST(GameMenuTest, AnnouncementsRevealTheirItemsAndAskForTheirEffects) {
  // Module names are matched with their letter case, so cleanbag reveals nothing, and an unknown
  // name is ignored without an error. AutoUnlockBag sends its event when there is a bag password
  // and stays silent when that is empty.
  const struct {
    const char* module;
    const char* bagPassword;
    std::vector<Item> revealed;
    const char* event;
    bool loadBossConfig;
  } cases[] = {
      {"CleanBag", "", {Item::MagicBag, Item::CleanMail, Item::CleanBag}, "(none)", false},
      {"FlashSaleHelper", "", {Item::SaleHunt}, "(none)", false},
      {"WidenTurnTime", "", {Item::TurnTime}, "(none)", false},
      {"FastStrength", "", {Item::FastStrength}, "(none)", false},
      {"FastWasteRecycle", "", {Item::FastWasteRecycle}, "(none)", false},
      {"DestroyExp", "", {Item::DestroyExp}, "(none)", false},
      {"CheatSpeed", "", {Item::CheatSpeed}, "(none)", false},
      {"AutoUnlockBag", "1234", {}, R"(unlockBag {"pwd":"1234"})", false},
      {"AutoUnlockBag", "", {}, "(none)", false},
      {"AutoWorldBoss", "1234", {}, "(none)", true},
      {"cleanbag", "", {}, "(none)", false},
      {"AimBot", "", {}, "(none)", false},
  };
  // Announced works on a const menu: it returns what to reveal, send or load and leaves the doing
  // to its caller. One menu can therefore serve all the cases.
  const GameMenu menu;
  for (const auto& test : cases) {
    const ModuleAnnouncement announced =
        menu.Announced(QString::fromLatin1(test.module), QString::fromLatin1(test.bagPassword));
    EXPECT_EQ(announced.revealed, test.revealed) << test.module;
    EXPECT_EQ(Text(announced.event), QString::fromUtf8(test.event)) << test.module;
    EXPECT_EQ(announced.loadBossConfig, test.loadBossConfig) << test.module;
  }
}

// Builds the description of an item to add. The toggle mode is spelt out as a word so that the
// JSON holds a boolean and not a number or a string.
Json Added(std::intptr_t id, bool toggleMode) {
  return ParseJson(
      QStringLiteral(R"({"caption":"Tự đánh","id":%1,"toggleMode":%2,"event":"autoFight"})")
          .arg(id)
          .arg(QLatin1String(toggleMode ? "true" : "false"))
          .toStdString());
}

TEST(DynamicMenuItemsTest, ATogglingItemFlipsAndAnyOtherKeepsItsUpdatedState) {
  DynamicMenuItems items;
  const DynamicMenuItems::NewItem added = items.Add(Added(7, true));
  EXPECT_EQ(added.id, 7);
  EXPECT_EQ(added.caption, QStringLiteral("Tự đánh"));
  items.Add(Added(8, false));

  // Takes the state the click has already given the item and returns the state it should have
  // afterwards, together with the event sent.
  const auto click = [&](std::intptr_t id, bool checkedByClick) {
    const DynamicMenuItems::Click result = items.Clicked(id, checkedByClick);
    return QStringLiteral("%1 %2").arg(QLatin1String(result.checked ? "on" : "off"),
                                       Text(result.event));
  };
  EXPECT_EQ(click(7, true), QStringLiteral(R"(on autoFight {"checked":true})"));
  EXPECT_EQ(click(7, false), QStringLiteral(R"(off autoFight {"checked":false})"));
  // Without toggle mode the click's own flip is undone: a click that turned the item on puts it
  // back to off. The event carries this restored state, not the clicked one.
  EXPECT_EQ(click(8, true), QStringLiteral(R"(off autoFight {"checked":false})"));
  EXPECT_EQ(click(8, false), QStringLiteral(R"(on autoFight {"checked":true})"));
  // An item that is not (or no longer) dynamic undoes the click and sends nothing.
  EXPECT_EQ(click(0, true), QStringLiteral("off (none)"));
  items.Remove(7);
  EXPECT_EQ(click(7, true), QStringLiteral("off (none)"));
}

TEST(DynamicMenuItemsTest, ADuplicateOrIncompleteItemIsRefusedAndNothingIsKept) {
  DynamicMenuItems items;
  items.Add(Added(7, true));
  // EXPECT_THROW would check the C++ type alone; catching the error by hand lets its type name and
  // message be compared too.
  try {
    items.Add(Added(7, false));
    FAIL() << "a duplicate id was kept";
  } catch (const Error& error) {
    EXPECT_EQ(error.typeName(), "EListError");
    EXPECT_EQ(error.message(), QStringLiteral("Duplicates not allowed"));
  }
  // The first item keeps its toggle mode.
  EXPECT_TRUE(items.Clicked(7, true).checked);

  // The description lacks its event, so the lookup fails. The click that follows shows that id 9
  // was not left in the list half filled.
  EXPECT_THROW(items.Add(ParseJson(R"({"caption":"x","id":9,"toggleMode":true})")),
               JsonLookupError);
  EXPECT_FALSE(items.Clicked(9, true).event);

  // A removed id may be added again; the close empties the list.
  items.Remove(7);
  EXPECT_NO_THROW(items.Add(Added(7, false)));
  items.Clear();
  EXPECT_FALSE(items.Clicked(7, true).event);
}

}  // namespace
}  // namespace vintra

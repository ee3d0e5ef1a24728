/*
 * Turns menu clicks into steps for the window to carry out: a question, an event for the tool
 * module or a window command. A click that needs a number returns a question first, and the
 * confirmed value comes back through Answered, which builds the event. The marks, one item per
 * radio group, are changed here as commands go through, so the window has to read them again with
 * IsMarked after each step. Speeds pass through ApplySpeed, which also remembers the last one.
 */
#include "game/game_menu.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "base/settings.h"

namespace vintra {
namespace {

Json Object(std::initializer_list<std::pair<const char*, Json>> members) {
  Json object = Json::object();
  for (const auto& [key, value] : members) object[key] = value;
  return object;
}

// A number as JSON: whole numbers as integers (1, 5), the others as they are (1.7).
Json JsonNumber(double value) {
  // The size bound is tested before the cast, so huge values and infinity stay doubles instead of
  // overflowing the integer.
  if (std::trunc(value) == value && std::abs(value) < 1e9) return static_cast<std::int64_t>(value);
  return value;
}

ToolModuleEvent Event(const char* name, Json data = Json::object()) {
  return {QString::fromLatin1(name), std::move(data)};
}

// The turn-time limit of "Tối đa" and of the custom question.
int TurnTimeMaximum() {
  return Settings::instance().text(QStringLiteral("game.turnTimeMaximum")).toInt();
}

ToolModuleEvent TurnTimeEvent(bool enable, Json time) {
  return Event("widenTurnTimeExecute", Object({{"enable", enable}, {"time", std::move(time)}}));
}

GameMenuStep Send(ToolModuleEvent event) {
  GameMenuStep step;
  step.event = std::move(event);
  return step;
}

GameMenuStep Run(WindowCommand command, std::int32_t quality = 0) {
  GameMenuStep step;
  step.command = command;
  step.quality = quality;
  return step;
}

GameMenuStep Ask(NumberQuestion question) {
  GameMenuStep step;
  step.question = std::move(question);
  return step;
}

// The position in this array is the quality number, 0 for low to 2 for high. Clicked and
// MarkQuality both rely on it, so reordering changes what is sent and marked.
constexpr GameMenuItem kQualities[] = {GameMenuItem::QualityLow, GameMenuItem::QualityMedium,
                                       GameMenuItem::QualityHigh};

}  // namespace

// No quality item is marked until MarkQuality is called with a valid number.
GameMenu::GameMenu() {
  Mark(GameMenuItem::TurnTimeMaximum);
  Mark(GameMenuItem::SpeedDefault);
}

GameMenuStep GameMenu::Clicked(GameMenuItem item, bool checked) {
  using Item = GameMenuItem;
  switch (item) {
    case Item::QualityLow:
    case Item::QualityMedium:
    case Item::QualityHigh:
      // The quality mark is not moved here; that is left to MarkQuality.
      return Run(
          WindowCommand::ChangeQuality,
          static_cast<std::int32_t>(std::find(std::begin(kQualities), std::end(kQualities), item) -
                                    std::begin(kQualities)));
    case Item::ChangeServer:
      return Run(WindowCommand::ChangeServer);
    case Item::FastStrength:
      return Send(Event("fastStrength"));
    case Item::FastWasteRecycle:
      return Send(Event("fastWasteRecycle", Object({{"enable", checked}})));
    case Item::DestroyExp:
      return Send(Event("destroyExp", Object({{"enable", checked}})));
    case Item::Screenshot:
      return Run(WindowCommand::Screenshot);
    case Item::TurnTimeOff:
      Mark(item);
      return Send(TurnTimeEvent(false, 10));
    case Item::TurnTimeMaximum:
      Mark(item);
      return Send(TurnTimeEvent(true, TurnTimeMaximum()));
    case Item::TurnTimeCustom: {
      const int maximum = TurnTimeMaximum();
      // The bounds are one below the times sent, because Answered adds 1. With a maximum of 30 the
      // player may enter 1 to 29, and 2 to 30 goes out. Nothing is marked yet, so an unanswered
      // question leaves the old mark in place.
      return Ask({QStringLiteral("Tăng thời gian turn"), QStringLiteral("Nhập thời gian turn:"), 1,
                  static_cast<double>(maximum - 1), 1, static_cast<double>(maximum - 1)});
    }
    case Item::SpeedDefault:
    case Item::SpeedOptimal:
    case Item::SpeedMaximum: {
      ToolModuleEvent event = ApplySpeed(GameMenuRowOf(item).speed);
      Mark(item);
      return Send(std::move(event));
    }
    case Item::SpeedCustom:
      return Ask({QStringLiteral("Cheat Speed"), QStringLiteral("Nhập tỉ lệ cheat speed"), 0.4, 10,
                  0.1, 1});
    case Item::MagicBag:
      return Send(Event("openMagicBag"));
    case Item::CleanMail:
      return Send(Event("readAllMails"));
    case Item::CleanBag:
      return Send(Event("startCleanBag"));
    case Item::SaleHunt:
      return Run(WindowCommand::OpenFlashSale);
    case Item::SettingsBoard:
      return Send(Event("openSettingBoard"));
    case Item::CleanCaches:
      return Run(WindowCommand::CleanCaches);
    case Item::CompactSize:
      return Run(WindowCommand::CompactSize);
    // The bar and the submenus only hold other items, so they give an empty step. Listing them
    // instead of using a default lets the compiler warn about a new item that has no case.
    case Item::Bar:
    case Item::Look:
    case Item::Tools:
    case Item::TurnTime:
    case Item::CheatSpeed:
      break;
  }
  return {};
}

GameMenuStep GameMenu::Answered(GameMenuItem item, double value) {
  if (item == GameMenuItem::TurnTimeCustom) {
    Mark(item);
    return Send(TurnTimeEvent(true, JsonNumber(value + 1)));
  }
  if (item == GameMenuItem::SpeedCustom) {
    ToolModuleEvent event = ApplySpeed(value);
    // Marks the custom item after ApplySpeed, which may have marked a preset. An answer of 1.7
    // would otherwise show as the optimal speed.
    Mark(item);
    return Send(std::move(event));
  }
  return {};
}

ModuleAnnouncement GameMenu::Announced(const QString& module, const QString& bagPassword) const {
  ModuleAnnouncement announcement;
  announcement.revealed = ItemsRevealedBy(module);
  // With an empty password the module's items are still revealed, but no unlock event is made.
  if (module == QLatin1String("AutoUnlockBag") && !bagPassword.isEmpty()) {
    announcement.event = UnlockBagEvent(bagPassword);
  }
  announcement.loadBossConfig = module == QLatin1String("AutoWorldBoss");
  return announcement;
}

ToolModuleEvent GameMenu::ApplySpeed(double speed) {
  speed_ = speed;
  GameMenuItem matching = GameMenuItem::SpeedCustom;
  for (const GameMenuRow& row : GameMenuRows()) {
    // The custom row belongs to the same group but has speed 0, so the zero test keeps it from
    // counting as a preset. A speed of 1.7 finds the optimal row, while 2 finds none and stays
    // custom.
    if (row.group == RadioGroup::Speed && row.speed != 0 && row.speed == speed) matching = row.item;
  }
  Mark(matching);
  return Event("cheatSpeedApply", Object({{"speed", JsonNumber(speed)}}));
}

void GameMenu::MarkQuality(std::int32_t quality) {
  // A number outside 0 to 2 leaves the present mark as it was.
  if (quality >= 0 && quality < static_cast<std::int32_t>(std::size(kQualities))) {
    Mark(kQualities[quality]);
  }
}

bool GameMenu::IsMarked(GameMenuItem item) const {
  const auto found = marked_.find(GameMenuRowOf(item).group);
  return found != marked_.end() && found->second == item;
}

// Writing the group's single entry unmarks the item marked before. Items without a group would
// share the None entry, so call this only for radio items.
void GameMenu::Mark(GameMenuItem item) { marked_[GameMenuRowOf(item).group] = item; }

}  // namespace vintra

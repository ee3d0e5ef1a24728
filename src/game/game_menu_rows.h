#pragma once

#include <QString>
#include <vector>

namespace vintra {

// Every item of the game window's menu: the bar, its submenus and their commands.
enum class GameMenuItem {
  Bar,
  Look,
  QualityLow,
  QualityMedium,
  QualityHigh,
  ChangeServer,
  Tools,
  FastStrength,
  FastWasteRecycle,
  DestroyExp,
  Screenshot,
  TurnTime,
  TurnTimeOff,
  TurnTimeMaximum,
  TurnTimeCustom,
  CheatSpeed,
  SpeedDefault,
  SpeedOptimal,
  SpeedMaximum,
  SpeedCustom,
  MagicBag,
  CleanMail,
  CleanBag,
  SaleHunt,
  SettingsBoard,
  CleanCaches,
  CompactSize,
};

// The sets of items of which exactly one is marked (bold and checked).
enum class RadioGroup { None, Quality, TurnTime, Speed };

// One item as the window shows it. The rows come in menu order, a submenu before its items.
struct GameMenuRow {
  GameMenuItem item;
  GameMenuItem parent;  // the bar or the submenu that holds the item
  QString caption;
  bool submenu = false;
  RadioGroup group = RadioGroup::None;
  bool toggles = false;  // a click flips its check
  bool startsChecked = false;
  QString revealedBy;          // hidden until the tool module announces this module; empty: shown
  bool waitsForMovie = false;  // disabled until the game movie is loaded
  bool debugOnly = false;      // shown only in debug mode
  QString shortcut;
  double speed = 0;  // the speed a preset of the speed menu sends
};

const std::vector<GameMenuRow>& GameMenuRows();

// The row of an item; the bar's is an empty one.
const GameMenuRow& GameMenuRowOf(GameMenuItem item);

// The items a module announcement reveals (case-sensitive; none for an unknown module).
std::vector<GameMenuItem> ItemsRevealedBy(const QString& module);

}  // namespace vintra

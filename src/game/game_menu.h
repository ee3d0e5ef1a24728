#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/game_menu_rows.h"
#include "game/tool_module_event.h"

namespace vintra {

// A number the window asks the player for before a command goes on.
struct NumberQuestion {
  QString title;
  QString prompt;
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  double start = 0;
};

// What the window carries out itself.
enum class WindowCommand {
  None,
  ChangeQuality,
  ChangeServer,
  Screenshot,
  OpenFlashSale,
  CleanCaches,
  CompactSize,
};

// What a click asks of the window: first the question, whose answer goes to GameMenu::Answered;
// otherwise the event for the tool module, then the window's own command.
struct GameMenuStep {
  std::optional<NumberQuestion> question;
  std::optional<ToolModuleEvent> event;
  WindowCommand command = WindowCommand::None;
  std::int32_t quality = 0;  // the picture quality of ChangeQuality

  bool operator==(const GameMenuStep&) const = default;
};

// What a module announcement asks of the window besides revealing items.
struct ModuleAnnouncement {
  std::vector<GameMenuItem> revealed;
  std::optional<ToolModuleEvent> event;
  bool loadBossConfig = false;
};

// The game window's menu decisions: what each command sends or asks, and which item of each
// radio group is marked. Radio items never mark themselves on a click; only a command marks one,
// so the window shows the marks this class keeps after every step. No window needed.
class GameMenu {
 public:
  GameMenu();

  // `checked` is the item's check after the click (a toggling item has flipped it).
  GameMenuStep Clicked(GameMenuItem item, bool checked);
  // The player's confirmed answer to the question of `item`'s click.
  GameMenuStep Answered(GameMenuItem item, double value);
  // The module's items, and the bag unlock (when `bagPassword` is not empty) or boss settings it
  // asks for.
  ModuleAnnouncement Announced(const QString& module, const QString& bagPassword) const;

  // Sends a speed: marks its preset, or the custom item for any other value (compared exactly).
  ToolModuleEvent ApplySpeed(double speed);
  double Speed() const { return speed_; }
  void MarkQuality(std::int32_t quality);
  bool IsMarked(GameMenuItem item) const;

 private:
  void Mark(GameMenuItem item);

  std::map<RadioGroup, GameMenuItem> marked_;
  double speed_ = 1.0;  // the speed last sent
};

}  // namespace vintra

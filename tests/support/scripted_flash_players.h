#pragma once

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

#include "ports/flash_player.h"

namespace vintra {

// What happened to one control of the scripted players: every call made on it, in order and as
// text ("SetFlashVars user=a&key=b", "LoadMovie 0", "CallFunction <invoke ...>"), the movie it was
// given, and whether its owner has deleted it. It stays readable after the control is gone.
struct ScriptedPlayerRecord {
  QObject* owner = nullptr;
  QStringList calls;
  QByteArray movie;
  FlashPlayerControl::FlashCallHandler onFlashCall;
  bool deleted = false;

  // The request texts given to CallFunction, in order.
  QStringList functionCalls() const;
  // Raises the flash-call event as the movie would; false when no handler is attached.
  bool RaiseFlashCall(const QString& request) const;
};

// A Flash player double for window tests: it plays nothing, records every call on every control
// it made, and lets the test raise the movie's calls. Installed for the scope of a test.
class ScriptedFlashPlayers final : public FlashPlayers {
 public:
  void SetPlayerCode(const QString& folder) override { playerCodeFolder = folder; }
  std::unique_ptr<FlashPlayerControl> CreateControl(QObject* owner) override;

  QString playerCodeFolder;
  // One record per control made, in order.
  std::vector<std::shared_ptr<ScriptedPlayerRecord>> controls;
};

class ScopedFlashPlayers {
 public:
  ScopedFlashPlayers();
  ~ScopedFlashPlayers();
  ScopedFlashPlayers(const ScopedFlashPlayers&) = delete;
  ScopedFlashPlayers& operator=(const ScopedFlashPlayers&) = delete;

  ScriptedFlashPlayers& players() { return *players_; }
  // The record of the last control made; the test fails when there is none.
  ScriptedPlayerRecord& lastControl();

 private:
  ScriptedFlashPlayers* players_;
  std::unique_ptr<FlashPlayers> previous_;
};

}  // namespace vintra

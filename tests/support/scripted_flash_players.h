#pragma once

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

#include "ports/flash_player.h"
#include "support/scoped_fake.h"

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

// The scripted players installed for the life of the guard.
class ScopedFlashPlayers : public ScopedFake<ScriptedFlashPlayers, FlashPlayers, &installFlashPlayers> {
 public:
  ScriptedFlashPlayers& players() { return fake(); }
  // The record of the last control made; the test fails when there is none.
  ScriptedPlayerRecord& lastControl();
};

}  // namespace vintra

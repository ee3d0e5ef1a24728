#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>

#include "ports/flash_player.h"

class QWebEngineProfile;

namespace vintra {

class FlashPlayerPage;
class FlashPlayerScheme;

// The process's Flash players, played by Ruffle: its code folder (ruffle.js and the files it
// loads) serves every control through the player scheme, and every control's page lives in one
// profile kept in memory only. While a game window is about to open (KeepPlayerReady), one
// players' page is kept loaded out of sight with its player code compiled, and the next control
// takes it. The page after it is prepared only once the taking control's movie has started (its
// first call to the host, or the control's end), so the two never compete for the processor
// while a movie starts. Register the scheme (FlashPlayerScheme::Register) before the
// QApplication exists; make, use and delete the players on the UI thread, after the controls.
class RufflePlayers final : public FlashPlayers {
 public:
  // Movies may call the host functions named.
  explicit RufflePlayers(QStringList hostFunctions);
  ~RufflePlayers() override;

  void SetPlayerCode(const QString& folder) override;
  std::unique_ptr<FlashPlayerControl> CreateControl(QObject* owner) override;
  void KeepPlayerReady(bool ready) override;

  // The page kept ready, null while there is none; for tests and benchmarks.
  FlashPlayerPage* ReadyPage() const { return readyPage_.get(); }

 private:
  void PrepareWhenDue();

  QStringList hostFunctions_;
  std::unique_ptr<QWebEngineProfile> profile_;
  FlashPlayerScheme* scheme_ = nullptr;
  bool readyWanted_ = false;
  // Declared after the profile: a page goes before its profile.
  std::unique_ptr<FlashPlayerPage> readyPage_;
  // The page a control took whose movie has not started yet.
  QPointer<FlashPlayerPage> starting_;
};

// Where the program finds its player code: the folder the settings name, else the "flash-player"
// folder beside the program.
QString PlayerCodeFolder();

}  // namespace vintra

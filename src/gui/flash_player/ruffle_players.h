#pragma once

#include <QStringList>
#include <memory>

#include "ports/flash_player.h"

class QWebEngineProfile;

namespace vintra {

class FlashPlayerScheme;

// The process's Flash players, played by Ruffle: its code folder (ruffle.js and the files it
// loads) serves every control through the player scheme, and every control's page lives in one
// profile kept in memory only. Register the scheme (FlashPlayerScheme::Register) before the
// QApplication exists; make, use and delete the players on the UI thread, after the controls.
class RufflePlayers final : public FlashPlayers {
 public:
  // Movies may call the host functions named.
  explicit RufflePlayers(QStringList hostFunctions);
  ~RufflePlayers() override;

  void SetPlayerCode(const QString& folder) override;
  std::unique_ptr<FlashPlayerControl> CreateControl(QObject* owner) override;

 private:
  QStringList hostFunctions_;
  std::unique_ptr<QWebEngineProfile> profile_;
  FlashPlayerScheme* scheme_ = nullptr;
};

// Where the program finds its player code: the folder the settings name, else the "flash-player"
// folder beside the program.
QString PlayerCodeFolder();

}  // namespace vintra

#pragma once

#include <memory>

#include "gui/modal_box_closer.h"
#include "gui/sandbox_launcher_fixture.h"
#include "ports/flash_player.h"
#include "ports/message_box.h"

namespace vintra {

// Games played for real: the sandbox launcher fixture with the Ruffle host as the Flash player
// and the program's own message boxes, which a closer shuts as a player would.
class RuffleGameFixture : public SandboxLauncherFixture {
 protected:
  RuffleGameFixture();
  ~RuffleGameFixture() override;

  // The tool-module movie enciphered as the game movie, where the resource update keeps it.
  static void InstallToolModuleMovie();

  std::unique_ptr<FlashPlayers> previousPlayers_;
  std::unique_ptr<MessageBoxes> previousBoxes_;
  ModalBoxCloser closer_;
};

}  // namespace vintra

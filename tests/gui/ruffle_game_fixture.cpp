/*
 * Runs a test's games on a real RufflePlayers and real Qt message boxes by swapping them in as the
 * installed ports, and hands the previous ports back at the end.
 */
#include "gui/ruffle_game_fixture.h"

#include <QFile>

#include "game/tool_module_calls.h"
#include "gui/desktop/qt_message_boxes.h"
#include "gui/flash_player/ruffle_players.h"
#include "gui/game_window/game_client_form.h"
#include "support/game_movie_file.h"

namespace vintra {

RuffleGameFixture::RuffleGameFixture() {
  auto players = std::make_unique<RufflePlayers>(ToolModuleHostFunctions());
  players->SetPlayerCode(QStringLiteral(VINTRA_FLASH_PLAYER_DIR));
  previousPlayers_ = installFlashPlayers(std::move(players));
  // The lambda reads master_ when it is called, not now, so these boxes must be replaced before
  // the fixture itself is gone.
  previousBoxes_ = installMessageBoxes(std::make_unique<QtMessageBoxes>(
      [this](BoxOwner owner) { return master_->InformationOwnerWindow(owner); }));
}

// The game windows and their players go before the ports they were made by.
RuffleGameFixture::~RuffleGameFixture() {
  if (TGameClient* game = CurrentGameClient()) game->StopGame();
  master_.reset();
  installMessageBoxes(std::move(previousBoxes_));
  installFlashPlayers(std::move(previousPlayers_));
}

void RuffleGameFixture::InstallToolModuleMovie() {
  QFile plain(QStringLiteral(VINTRA_TOOL_MODULE_MOVIE));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  WriteGameMovie(plain.readAll());
}

}  // namespace vintra

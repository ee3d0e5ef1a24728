/*
 * Keeps one RufflePlayers for all tests of a suite, so the player code is set once rather than for
 * every test.
 */
#include "gui/ruffle_players_suite.h"

#include "game/tool_module_calls.h"

namespace vintra {

RufflePlayers* RufflePlayersSuite::players_ = nullptr;

void RufflePlayersSuite::SetUpTestSuite() {
  players_ = new RufflePlayers(ToolModuleHostFunctions());
  players_->SetPlayerCode(QStringLiteral(VINTRA_FLASH_PLAYER_DIR));
}

void RufflePlayersSuite::TearDownTestSuite() {
  // googletest has destroyed the suite's test objects by now, so players held in fixture members
  // are already gone.
  delete players_;
  players_ = nullptr;
}

std::unique_ptr<FlashPlayerControl> RufflePlayersSuite::NewPlayer(QObject* owner) {
  return players_->CreateControl(owner);
}

}  // namespace vintra

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/flash_player/ruffle_players.h"

namespace vintra {

// A test suite whose movies play in the real Ruffle host: one set of players, with the program's
// player code and the tool module's host functions, made for the whole suite.
class RufflePlayersSuite : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // A new player shown in `owner`.
  static std::unique_ptr<FlashPlayerControl> NewPlayer(QObject* owner);

 private:
  static RufflePlayers* players_;
};

}  // namespace vintra

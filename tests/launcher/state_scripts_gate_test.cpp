#include "launcher/state_scripts_gate.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(StateScriptsGateTest, APageThatLoadedBeforeTheLauncherOpenedRunsItsScriptsOnceAtTheOpening) {
  StateScriptsGate gate;
  EXPECT_FALSE(gate.PageLoaded());
  EXPECT_FALSE(gate.PageLoaded());  // a frame of it loading again
  EXPECT_TRUE(gate.Opened());
  EXPECT_FALSE(gate.Opened());  // opened again: nothing waits any more
}

TEST(StateScriptsGateTest, OnceOpenEveryPageRunsItsScriptsAsItLoads) {
  StateScriptsGate gate;
  EXPECT_FALSE(gate.Opened());  // opened before its first page loaded: nothing to run yet
  EXPECT_TRUE(gate.PageLoaded());
  EXPECT_TRUE(gate.PageLoaded());
  EXPECT_FALSE(gate.Opened());
}

}  // namespace
}  // namespace vintra

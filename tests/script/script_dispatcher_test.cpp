/*
 * Checks how ScriptDispatcher matches a call from a script to its table of object, method and
 * argument kinds. Rows with a handler share one that records the call, so an empty record proves
 * that a refusal stopped before the handler.
 */
#include "script/script_dispatcher.h"

#include <gtest/gtest.h>

#include "support/fake_os_services.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

class ScriptDispatcherTest : public testing::Test {
 protected:
  ScopedOsServices os_;
  std::vector<ScriptCall> calls_;
  // Must be declared before the dispatcher, whose rows are built from it, and after the record it
  // writes to.
  const ScriptHandler record_ = [this](const ScriptCall& call) { calls_.push_back(call); };
  const ScriptDispatcher dispatcher_{{
      {"mainApp", "loginGunny", {}, record_},
      {"mainApp", "selectServer", {ScriptArgKind::Text}, record_},
      {"serverApp", "join", {ScriptArgKind::Text}, {}},
  }};
};

TEST_F(ScriptDispatcherTest, ACheckedCallReachesItsObjectsHandler) {
  EXPECT_TRUE(dispatcher_.dispatch("mainApp", "selectServer", QJsonArray{"x"}));

  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].method, "selectServer");
  EXPECT_EQ(calls_[0].text(0), "x");
}

TEST_F(ScriptDispatcherTest, AMismatchedCallNeverReachesTheHandlerAndIsLoggedWithoutArguments) {
  // One call has the right count but a number where a text is due; the other passes an argument to
  // a method that takes none. The log gives only the count, so the password stays out.
  EXPECT_FALSE(dispatcher_.dispatch("mainApp", "selectServer", QJsonArray{5}));
  EXPECT_FALSE(dispatcher_.dispatch("mainApp", "loginGunny", QJsonArray{"secret-password"}));

  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "Script call refused: mainApp.selectServer with 1 arguments does not match\n"
            "Script call refused: mainApp.loginGunny with 1 arguments does not match");
}

TEST_F(ScriptDispatcherTest, ARowWithoutAHandlerRefusesItsCalls) {
  // The argument fits the row, so the missing handler is the sole reason for the refusal.
  EXPECT_FALSE(dispatcher_.dispatch("serverApp", "join", QJsonArray{"s1"}));

  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "Script call refused: serverApp has no native object yet");
}

}  // namespace
}  // namespace vintra

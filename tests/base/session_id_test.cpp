/*
 * Checks that the session id is an upper-case GUID without braces and that repeated calls, also
 * from another thread, return the same text.
 */
#include "base/session_id.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <future>

namespace vintra {
namespace {

TEST(SessionIdTest, IsAnUpperCaseGuidWithoutBraces) {
  static const QRegularExpression guid(
      "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  EXPECT_TRUE(guid.match(SessionId()).hasMatch()) << SessionId().toStdString();
}

TEST(SessionIdTest, IsTheSameForTheWholeProcessOnEveryThread) {
  const QString first = SessionId();
  EXPECT_EQ(SessionId(), first);
  // The async policy forces a new thread; the default one could run the call on this thread.
  EXPECT_EQ(std::async(std::launch::async, SessionId).get(), first);
}

}  // namespace
}  // namespace vintra

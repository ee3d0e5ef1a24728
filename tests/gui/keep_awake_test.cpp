/*
 * Checks that a KeepAwake given a dead bus connection holds nothing and logs one line saying so.
 */
#include "gui/desktop/keep_awake.h"

#include <gtest/gtest.h>

#include "support/fake_os_services.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

TEST(KeepAwakeTest, WithoutASessionBusItHoldsNothingAndSaysSo) {
  ScopedOsServices os;
  // No socket exists at this path, so the connection fails even where a session bus runs.
  const QDBusConnection noBus =
      QDBusConnection::connectToBus("unix:path=/nonexistent/vintra-bus", "vintra-test-no-bus");
  ASSERT_FALSE(noBus.isConnected());

  const KeepAwake keepAwake(noBus);

  EXPECT_FALSE(keepAwake.holding());
  EXPECT_EQ(JoinedLines(LoggedEntries()), "Keep-awake: no session bus, the system may go idle");
  QDBusConnection::disconnectFromBus("vintra-test-no-bus");
}

}  // namespace
}  // namespace vintra

/*
 * Checks that the object behind osServices() can be swapped and restored. The scoped fake answers
 * until its block ends; installing null selects the Linux services instead of leaving none. Tests
 * share this global, so each restores what it found.
 */
#include "ports/os_services.h"

#include <gtest/gtest.h>

#include <QDir>

#include "ports/linux_os_services.h"
#include "support/fake_os_services.h"

namespace vintra {
namespace {

TEST(OsServicesTest, ScopedFakeIsInstalledAndThePreviousServicesComeBack) {
  OsServices* before = &osServices();
  {
    ScopedOsServices os;
    os->setDeviceId("11111111-2222-3333-4444-555555555555");
    os->setUserName("alice");
    EXPECT_EQ(&osServices(), &os.fake());
    EXPECT_EQ(osServices().deviceId(), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(osServices().userName(), "alice");
    EXPECT_TRUE(QDir(osServices().dataFolder()).exists());
    EXPECT_NE(osServices().dataFolder(), osServices().documentsFolder());
  }
  EXPECT_EQ(&osServices(), before);
}

TEST(OsServicesTest, InstallingNothingPutsTheLinuxServicesBack) {
  auto previous = installOsServices(std::make_unique<FakeOsServices>());
  installOsServices(nullptr);
  // The cast tells by type that the fake is gone, since osServices() returns only the base class.
  EXPECT_NE(dynamic_cast<LinuxOsServices*>(&osServices()), nullptr);
  installOsServices(std::move(previous));
}

}  // namespace
}  // namespace vintra

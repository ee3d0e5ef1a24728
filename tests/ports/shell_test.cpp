/*
 * Checks the replaceable object behind shell(). While the scoped fake is in place it records
 * requests, and its end restores the earlier shell; after null is installed, requests go to the
 * log.
 */
#include "ports/shell.h"

#include <gtest/gtest.h>

#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/recording_shell.h"

namespace vintra {
namespace {

TEST(ShellTest, ScopedFakeRecordsAndThePreviousShellComesBack) {
  Shell* before = &shell();
  {
    ScopedShell recording;
    shell().openExternal("https://a.example/");
    shell().runElevated("/opt/vintra/updater.sh");
    EXPECT_EQ(recording->opened(), QStringList{"https://a.example/"});
    EXPECT_EQ(recording->elevated(), QStringList{"/opt/vintra/updater.sh"});
  }
  EXPECT_EQ(&shell(), before);
}

TEST(ShellTest, WithoutADesktopRequestsAreOnlyLogged) {
  ScopedOsServices os;
  auto previous = installShell(nullptr);

  shell().openExternal("https://a.example/");
  // False tells the caller that the program was not started, besides the line in the log.
  EXPECT_FALSE(shell().runElevated("/opt/vintra/updater.sh"));

  installShell(std::move(previous));
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "No desktop to open: https://a.example/\n"
            "No desktop to run: /opt/vintra/updater.sh");
}

}  // namespace
}  // namespace vintra

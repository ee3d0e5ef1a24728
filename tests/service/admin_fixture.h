#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "base/error.h"
#include "service/admin/admin_command.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {

// The service's admin command on a data folder of the test's own.
class AdminFixture : public testing::Test {
 protected:
  // Runs "admin --data <folder> <arguments>", expects success and gives its output.
  std::string admin(QStringList arguments) {
    arguments = QStringList{QStringLiteral("--data"), data_.path()} + arguments;
    std::ostringstream out;
    EXPECT_EQ(RunAdminCommand(arguments, out), 0);
    return out.str();
  }
  // The message of the usage error the arguments raise, or "accepted".
  std::string refusal(const QStringList& arguments) {
    try {
      admin(arguments);
    } catch (const Error& error) {
      EXPECT_EQ(error.typeName(), "UsageError");
      return error.what();
    }
    return "accepted";
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
};

}  // namespace vintra::service::test

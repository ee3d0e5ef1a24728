#pragma once

#include <gtest/gtest.h>

#include "login/login_values.h"
#include "login/publisher_test_hosts.h"
#include "storage/resource_manager.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/zing_login_reset.h"

namespace vintra {

// Fresh data folders, recorded message boxes, the publisher's hosts on local test servers, and
// login values that hold a previous login, so tests see what an exchange changed.
class LoginFixture : public testing::Test {
 protected:
  LoginFixture() {
    TResourceManager::Instance().ToolConfig()->ClearAccounts();
    ZingUsername = QStringLiteral("before");
    ZingCookies = QStringList{QStringLiteral("old=1")};
    ZingServerId = QStringLiteral("7");
    ZingGameKey = QStringLiteral("old-key");
  }
  ~LoginFixture() override {
    TResourceManager::Instance().ToolConfig()->ClearAccounts();
    ForgetZingLogin();
  }

  ScopedOsServices os_;
  ScopedMessageBoxes boxes_;
  PublisherTestHosts hosts_;
};

}  // namespace vintra

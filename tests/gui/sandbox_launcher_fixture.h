#pragma once

#include <QTemporaryDir>
#include <optional>

#include "gui/launcher_fixture.h"
#include "login/publisher_test_hosts.h"
#include "service/running_service.h"

namespace vintra {

// The launcher fixture with the real service running beside it, its publisher sandbox standing in
// for the publisher (with server 12, "Server 12"). Saved accounts, the login values and the game
// windows are cleared afterwards.
class SandboxLauncherFixture : public LauncherFixture {
 protected:
  SandboxLauncherFixture();
  ~SandboxLauncherFixture() override;

  QTemporaryDir serviceFolder_;
  service::test::RunningService service_{serviceFolder_.path(), QString(),
                                         /*publisherSandbox=*/true};
  std::optional<ScopedPublisherConfig> scopedConfig_;
};

}  // namespace vintra

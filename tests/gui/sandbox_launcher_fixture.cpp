/*
 * Points the publisher hosts at the sandbox service for each test and, afterwards, ends the game
 * and the launcher before resetting the state that outlives a test.
 */
#include "gui/sandbox_launcher_fixture.h"

#include "base/command_line.h"
#include "game/auto_running.h"
#include "gui/game_window/game_client_form.h"
#include "storage/resource_manager.h"
#include "storage/tool_config.h"
#include "support/zing_login_reset.h"

namespace vintra {

SandboxLauncherFixture::SandboxLauncherFixture() {
  service_.addServer("12", "Server 12");
  PublisherConfig config = CurrentPublisherConfig();
  config.idHost = service_.sandboxIdHost();
  config.ssoHost = service_.sandboxSsoHost();
  scopedConfig_.emplace(config);
  // The tool configuration is reached through a process-wide instance, so accounts saved by an
  // earlier test could still be in it.
  TResourceManager::Instance().ToolConfig()->ClearAccounts();
}

SandboxLauncherFixture::~SandboxLauncherFixture() {
  if (TGameClient* game = CurrentGameClient()) game->StopGame();
  SetCurrentGameClient(nullptr);
  master_.reset();
  SetRawCommandLine({QStringLiteral("vintra")});
  TResourceManager::Instance().ToolConfig()->ClearAccounts();
  autoRunning = 0;
  ForgetZingLogin();
}

}  // namespace vintra

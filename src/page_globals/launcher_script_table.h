#pragma once

#include "automation/auto_clone_extension.h"
#include "boss/world_boss_config_extension.h"
#include "launcher/game_server_extension.h"
#include "launcher/login_zing_extension.h"
#include "launcher/main_extension.h"
#include "script/script_objects.h"

namespace vintra {

// The launcher's script objects, in the order pages get them: mainApp, loginZingApp,
// autoCloneApp, serverApp, bossApp. Their rows run on the extensions given, which must outlive
// the table (the bossApp rows are those of boss_script_rows.h).
ScriptTable LauncherScriptTable(TMainExtension& mainApp, TLoginZingExtension& loginZingApp,
                                TAutoCloneExtension& autoCloneApp, TGameServerExtension& serverApp,
                                TWorldBossConfigExtension& bossApp);

}  // namespace vintra

#pragma once

#include "boss/world_boss_config_extension.h"
#include "script/script_objects.h"

namespace vintra {

// The rows of the script object `bossApp`, in page order: loadConfigList, loadConfig,
// createConfig, editConfig(id), removeConfig(id), saveConfig(confJsonStr). They run on the
// extension given, which must outlive them. An error a method raises (a saveConfig of JSON that
// is not an object) is logged as "Script call failed: bossApp.<method>: <type>: <message>" and
// goes no further.
ScriptTable BossScriptRows(TWorldBossConfigExtension& bossApp);

}  // namespace vintra

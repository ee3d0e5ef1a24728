/*
 * Builds the table through which pages call the launcher's extensions: each row pairs an object
 * name, a method name and the expected argument kinds with a lambda that makes the call. A lambda
 * captures its extension by reference, so it acts on the live object and owns nothing.
 */
#include "page_globals/launcher_script_table.h"

#include "boss/boss_script_rows.h"

namespace vintra {

ScriptTable LauncherScriptTable(TMainExtension& mainApp, TLoginZingExtension& loginZingApp,
                                TAutoCloneExtension& autoCloneApp, TGameServerExtension& serverApp,
                                TWorldBossConfigExtension& bossApp) {
  constexpr auto kText = ScriptArgKind::Text;
  constexpr auto kInteger = ScriptArgKind::Integer;
  ScriptTable table = {
      {"mainApp", "loginGunny", {}, [&mainApp](const ScriptCall&) { mainApp.loginGunny(); }},
      {"mainApp", "loginClone", {}, [&mainApp](const ScriptCall&) { mainApp.loginClone(); }},
      {"mainApp",
       "selectServer",
       {kText},
       [&mainApp](const ScriptCall& call) { mainApp.selectServer(call.text(0)); }},
      {"mainApp",
       "removeAccount",
       {kText},
       [&mainApp](const ScriptCall& call) { mainApp.removeAccount(call.text(0)); }},
      {"loginZingApp", "goBack", {}, [&loginZingApp](const ScriptCall&) { loginZingApp.goBack(); }},
      {"loginZingApp",
       "login",
       {kText, kText, kText, kInteger},
       [&loginZingApp](const ScriptCall& call) {
         // These positions must match the kinds declared above: texts at 0 to 2, the integer at 3.
         loginZingApp.login(call.text(0), call.text(1), call.text(2), call.integer(3));
       }},
      {"autoCloneApp",
       "autoClone",
       {kText},
       [&autoCloneApp](const ScriptCall& call) { autoCloneApp.autoClone(call.text(0)); }},
      {"serverApp",
       "join",
       {kText},
       [&serverApp](const ScriptCall& call) { serverApp.join(call.text(0)); }},
  };
  // Appended last, so bossApp stays the final object in the order pages get them.
  for (ScriptMethodRow& row : BossScriptRows(bossApp)) table.push_back(std::move(row));
  return table;
}

}  // namespace vintra

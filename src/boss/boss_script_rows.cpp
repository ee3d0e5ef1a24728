/*
 * Builds the table that links the page's bossApp calls to the extension. Each row gives the
 * object, the method, the kinds of its arguments and a handler, which Guarded wraps so that a
 * failing call ends in the log. The handlers keep a reference to the extension, not a copy.
 */
#include "boss/boss_script_rows.h"

#include "base/error.h"
#include "base/log.h"

namespace vintra {

namespace {

// The handler that runs the step, an error it raises logged rather than left to the bridge.
ScriptHandler Guarded(std::function<void(const ScriptCall&)> step) {
  // The step is moved into the handler, which may outlive this call. Only Error is caught; an
  // exception of another type passes through.
  return [step = std::move(step)](const ScriptCall& call) {
    try {
      step(call);
    } catch (const Error& error) {
      VtLogFormat(QStringLiteral("Script call failed: %s.%s: %s: %s"), call.object, call.method,
                  error.typeName(), error.message());
    }
  };
}

}  // namespace

ScriptTable BossScriptRows(TWorldBossConfigExtension& bossApp) {
  constexpr auto kText = ScriptArgKind::Text;
  // The list of kinds and the indexes read from the call go together: {kText} declares the one
  // argument that text(0) reads.
  return {
      {"bossApp", "loadConfigList", {}, Guarded([&bossApp](const ScriptCall&) {
         bossApp.loadConfigList();
       })},
      {"bossApp", "loadConfig", {}, Guarded([&bossApp](const ScriptCall&) {
         bossApp.loadConfig();
       })},
      {"bossApp", "createConfig", {}, Guarded([&bossApp](const ScriptCall&) {
         bossApp.createConfig();
       })},
      {"bossApp", "editConfig", {kText}, Guarded([&bossApp](const ScriptCall& call) {
         bossApp.editConfig(call.text(0));
       })},
      {"bossApp", "removeConfig", {kText}, Guarded([&bossApp](const ScriptCall& call) {
         bossApp.removeConfig(call.text(0));
       })},
      {"bossApp", "saveConfig", {kText}, Guarded([&bossApp](const ScriptCall& call) {
         bossApp.saveConfig(call.text(0));
       })},
  };
}

}  // namespace vintra

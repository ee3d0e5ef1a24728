/*
 * Checks a page's call against the table and runs the matching handler, or logs the refusal and
 * returns false.
 */
#include "script/script_dispatcher.h"

#include "base/log.h"

namespace vintra {

bool ScriptDispatcher::dispatch(const QString& object, const QString& method,
                                const QJsonArray& arguments) const {
  const auto call = CheckScriptCall(table_, object, method, arguments);
  if (!call) {
    VtLogFormat("Script call refused: %s.%s with %d arguments does not match", object, method,
                static_cast<int>(arguments.size()));
    return false;
  }
  // The pointer needs no null test: CheckScriptCall gave a call only because this same table holds
  // the row.
  const ScriptHandler& handler = FindScriptMethod(table_, object, method)->handler;
  if (!handler) {
    VtLogFormat("Script call refused: %s has no native object yet", object);
    return false;
  }
  handler(*call);
  return true;
}

}  // namespace vintra

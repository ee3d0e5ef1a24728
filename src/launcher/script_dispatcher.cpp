/*
 * Routes page calls to native handlers: dispatch has the call checked against the script table,
 * fetches the handler and runs it, while setHandler changes the table under the same lock.
 */
#include "launcher/script_dispatcher.h"

#include "app/error.h"
#include "app/log.h"

namespace vintra {

void ScriptDispatcher::setHandler(const QString& object, ScriptHandler handler) {
  if (FindScriptObject(object) == nullptr) {
    throw Error("ScriptBridgeError", QStringLiteral("No script object is named %1").arg(object));
  }
  const std::lock_guard guard(lock_);
  if (handler) {
    handlers_.insert(object, std::move(handler));
  } else {
    handlers_.remove(object);
  }
}

bool ScriptDispatcher::dispatch(const QString& object, const QString& method,
                                const QJsonArray& arguments) const {
  const auto call = CheckScriptCall(object, method, arguments);
  if (!call) {
    VtLogFormat("Script call refused: %s.%s with %d arguments does not match", object, method,
                static_cast<int>(arguments.size()));
    return false;
  }
  // Works on a copy and runs it with the lock released, so a handler may itself call setHandler
  // without a deadlock, and replacing it meanwhile does not destroy the one running.
  const ScriptHandler handler = handlerOf(object);
  if (!handler) {
    VtLogFormat("Script call refused: %s has no native object yet", object);
    return false;
  }
  handler(*call);
  return true;
}

ScriptHandler ScriptDispatcher::handlerOf(const QString& object) const {
  const std::lock_guard guard(lock_);
  // An absent name gives an empty function, which dispatch tests for.
  return handlers_.value(object);
}

}  // namespace vintra

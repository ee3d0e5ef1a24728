#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <functional>
#include <mutex>

#include "launcher/script_objects.h"

namespace vintra {

// Runs a checked script call on the native side.
using ScriptHandler = std::function<void(const ScriptCall&)>;

// Hands each page call to the handler of its script object, after the strict check of
// CheckScriptCall. Handlers are usually set once on the UI thread while calls arrive on the
// script-bridge thread, so the handler table sits behind a small lock.
class ScriptDispatcher {
 public:
  // Sets the handler of one of the five script objects, replacing an earlier one; an empty handler
  // removes it. Raises Error("ScriptBridgeError") for a name outside the table.
  void setHandler(const QString& object, ScriptHandler handler);

  // Runs the call's handler on the calling thread and returns true. A call that fails the check,
  // or whose object has no handler yet, is logged (names only, never the arguments, which may
  // hold a password) and dropped, and gives false.
  bool dispatch(const QString& object, const QString& method, const QJsonArray& arguments) const;

 private:
  ScriptHandler handlerOf(const QString& object) const;

  mutable std::mutex lock_;
  QHash<QString, ScriptHandler> handlers_;
};

}  // namespace vintra

#pragma once

#include <QJsonArray>
#include <QString>

#include "script/script_objects.h"

namespace vintra {

// Hands each page call to the handler of its row in the script table, after the strict check of
// CheckScriptCall. The table is fixed at construction, so calls may arrive on any thread.
class ScriptDispatcher {
 public:
  explicit ScriptDispatcher(ScriptTable table) : table_(std::move(table)) {}

  const ScriptTable& table() const { return table_; }

  // Runs the call's handler on the calling thread and returns true. A call that fails the check,
  // or whose row has no handler yet, is logged (names only, never the arguments, which may hold a
  // password) and dropped, and gives false.
  bool dispatch(const QString& object, const QString& method, const QJsonArray& arguments) const;

 private:
  const ScriptTable table_;
};

}  // namespace vintra

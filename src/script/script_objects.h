#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vintra {

// What a script method takes in one argument position.
enum class ScriptArgKind { Text, Integer };

// A page's call that passed the check: each argument already has its parameter's kind.
struct ScriptCall {
  using Argument = std::variant<QString, std::int32_t>;

  QString object;
  QString method;
  std::vector<Argument> arguments;

  // The argument at the position, which the method's row declares as text or integer.
  const QString& text(std::size_t position) const;
  std::int32_t integer(std::size_t position) const;
};

// Runs a checked script call on the native side.
using ScriptHandler = std::function<void(const ScriptCall&)>;

// One method that pages may call: the global object it belongs to, its name, the kinds of its
// arguments and the native code that runs it. An empty handler stands for an object whose native
// side does not exist yet: pages see the method, but its calls are refused.
struct ScriptMethodRow {
  QString object;
  QString method;
  std::vector<ScriptArgKind> parameters;
  ScriptHandler handler;
};

// Every method of every script object, the objects in the order pages get them.
using ScriptTable = std::vector<ScriptMethodRow>;

// The row of that object and method, or null.
const ScriptMethodRow* FindScriptMethod(const ScriptTable& table, const QString& object,
                                        const QString& method);

// Checks a call as it arrives from a page. It is accepted only when the table has the object and
// method, the argument count matches, every text argument is a JSON string and every integer
// argument is a JSON number holding a whole number within the 32-bit signed range. Anything else
// gives nothing, so a mismatched call never reaches a handler.
std::optional<ScriptCall> CheckScriptCall(const ScriptTable& table, const QString& object,
                                          const QString& method, const QJsonArray& arguments);

// The objects with their method names, in table order: what the page globals are made of.
struct ScriptObjectMethods {
  QString object;
  QStringList methods;
};
QList<ScriptObjectMethods> ScriptObjectsOf(const ScriptTable& table);

}  // namespace vintra

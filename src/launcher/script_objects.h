#pragma once

#include <QJsonArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vintra {

// What a script method takes in one argument position.
enum class ScriptArgKind { Text, Integer };

struct ScriptMethod {
  QString name;
  std::vector<ScriptArgKind> parameters;
};

// A native object that every page sees as a global variable, with the methods pages may call.
struct ScriptObject {
  QString name;
  std::vector<ScriptMethod> methods;

  const ScriptMethod* method(const QString& methodName) const;
};

// The five script objects, in the order they are registered: mainApp, loginZingApp,
// autoCloneApp, serverApp, bossApp.
const std::vector<ScriptObject>& ScriptObjects();

// The object of that name, or null.
const ScriptObject* FindScriptObject(const QString& name);

// A page's call that passed the check: each argument already has its parameter's kind.
struct ScriptCall {
  using Argument = std::variant<QString, std::int32_t>;

  QString object;
  QString method;
  std::vector<Argument> arguments;

  // The argument at the position, which the method's table row declares as text or integer.
  const QString& text(std::size_t position) const;
  std::int32_t integer(std::size_t position) const;
};

// Checks a call as it arrives from a page. It is accepted only when the object and its method
// exist, the argument count matches, every text argument is a JSON string and every integer
// argument is a JSON number holding a whole number within the 32-bit signed range. Anything else
// gives nothing, so a mismatched call never reaches a method.
std::optional<ScriptCall> CheckScriptCall(const QString& object, const QString& method,
                                          const QJsonArray& arguments);

}  // namespace vintra

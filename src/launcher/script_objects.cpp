/*
 * Holds the table of what pages may call and checks calls against it. CheckScriptCall finds the
 * object, then the method, compares the argument count and converts the arguments one by one; the
 * first mismatch ends it with nothing. The ScriptCall it returns is read back by position through
 * text and integer.
 */
#include "launcher/script_objects.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vintra {

namespace {

constexpr auto kText = ScriptArgKind::Text;
constexpr auto kInteger = ScriptArgKind::Integer;

// A JSON value as the parameter kind wants it, or nothing when it does not fit.
std::optional<ScriptCall::Argument> Convert(const QJsonValue& value, ScriptArgKind kind) {
  if (kind == kText) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
  }
  // Kinds are not converted into each other: the string "5" is refused for an integer, as the
  // number 5 is for a text.
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // These tests must come before the cast below, which is undefined for a double outside the
  // target's range. 3.0 passes as 3; 3.5 and 2147483648 are refused.
  if (!std::isfinite(number) || std::trunc(number) != number || number < kLowest ||
      number > kHighest) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace

// The pointer leads into this object's own vector, so it holds only while that vector lives
// unchanged.
const ScriptMethod* ScriptObject::method(const QString& methodName) const {
  const auto found = std::find_if(methods.begin(), methods.end(),
                                  [&](const ScriptMethod& m) { return m.name == methodName; });
  return found == methods.end() ? nullptr : &*found;
}

const std::vector<ScriptObject>& ScriptObjects() {
  // Built once, on the first call, and constant from then on, so pointers from FindScriptObject
  // and method stay valid while the program runs and threads can read the table without a lock.
  static const std::vector<ScriptObject> objects = {
      {"mainApp",
       {{"loginGunny", {}},
        {"loginClone", {}},
        {"selectServer", {kText}},
        {"removeAccount", {kText}}}},
      {"loginZingApp", {{"goBack", {}}, {"login", {kText, kText, kText, kInteger}}}},
      {"autoCloneApp", {{"autoClone", {kText}}}},
      {"serverApp", {{"join", {kText}}}},
      {"bossApp",
       {{"loadConfigList", {}},
        {"loadConfig", {}},
        {"createConfig", {}},
        {"editConfig", {kText}},
        {"removeConfig", {kText}},
        {"saveConfig", {kText}}}},
  };
  return objects;
}

const ScriptObject* FindScriptObject(const QString& name) {
  const auto& objects = ScriptObjects();
  const auto found = std::find_if(objects.begin(), objects.end(),
                                  [&](const ScriptObject& o) { return o.name == name; });
  return found == objects.end() ? nullptr : &*found;
}

// A position past the end or an argument of the other kind throws a standard exception, so callers
// must keep to the method's table row.
const QString& ScriptCall::text(std::size_t position) const {
  return std::get<QString>(arguments.at(position));
}

std::int32_t ScriptCall::integer(std::size_t position) const {
  return std::get<std::int32_t>(arguments.at(position));
}

std::optional<ScriptCall> CheckScriptCall(const QString& object, const QString& method,
                                          const QJsonArray& arguments) {
  const ScriptObject* scriptObject = FindScriptObject(object);
  if (scriptObject == nullptr) return std::nullopt;
  const ScriptMethod* scriptMethod = scriptObject->method(method);
  if (scriptMethod == nullptr) return std::nullopt;
  const auto& parameters = scriptMethod->parameters;
  // Tested before the loop, which then indexes both lists with one counter.
  if (static_cast<std::size_t>(arguments.size()) != parameters.size()) return std::nullopt;

  ScriptCall call{object, method, {}};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    auto argument = Convert(arguments.at(static_cast<qsizetype>(i)), parameters[i]);
    if (!argument) return std::nullopt;
    call.arguments.push_back(std::move(*argument));
  }
  return call;
}

}  // namespace vintra

/*
 * Looks up script methods in the table, checks the calls that pages make and groups the methods by
 * object. CheckScriptCall finds the row, compares the argument count and passes each value through
 * Convert; one misfit refuses the whole call. Handlers then read the converted values through text
 * and integer.
 */
#include "script/script_objects.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vintra {

namespace {

// A JSON value as the parameter kind wants it, or nothing when it does not fit.
std::optional<ScriptCall::Argument> Convert(const QJsonValue& value, ScriptArgKind kind) {
  if (kind == ScriptArgKind::Text) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
  }
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // These tests must come before the cast, because converting a double outside the target's range
  // is undefined. 3.0 passes as 3, while 3.5 and 2147483648 are refused.
  if (!std::isfinite(number) || std::trunc(number) != number || number < kLowest ||
      number > kHighest) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace

// Raises std::out_of_range for a position past the end and std::bad_variant_access for an argument
// of the other kind; integer does the same.
const QString& ScriptCall::text(std::size_t position) const {
  return std::get<QString>(arguments.at(position));
}

std::int32_t ScriptCall::integer(std::size_t position) const {
  return std::get<std::int32_t>(arguments.at(position));
}

const ScriptMethodRow* FindScriptMethod(const ScriptTable& table, const QString& object,
                                        const QString& method) {
  // Names are matched with case, and the first of several equal rows wins.
  const auto found = std::find_if(table.begin(), table.end(), [&](const ScriptMethodRow& row) {
    return row.object == object && row.method == method;
  });
  return found == table.end() ? nullptr : &*found;
}

std::optional<ScriptCall> CheckScriptCall(const ScriptTable& table, const QString& object,
                                          const QString& method, const QJsonArray& arguments) {
  const ScriptMethodRow* row = FindScriptMethod(table, object, method);
  if (row == nullptr) return std::nullopt;
  const auto& parameters = row->parameters;
  if (static_cast<std::size_t>(arguments.size()) != parameters.size()) return std::nullopt;

  ScriptCall call{object, method, {}};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    auto argument = Convert(arguments.at(static_cast<qsizetype>(i)), parameters[i]);
    if (!argument) return std::nullopt;
    call.arguments.push_back(std::move(*argument));
  }
  return call;
}

QList<ScriptObjectMethods> ScriptObjectsOf(const ScriptTable& table) {
  QList<ScriptObjectMethods> objects;
  for (const ScriptMethodRow& row : table) {
    const auto known =
        std::find_if(objects.begin(), objects.end(),
                     [&](const ScriptObjectMethods& o) { return o.object == row.object; });
    if (known == objects.end()) {
      objects.append({row.object, {row.method}});
    } else {
      known->methods.append(row.method);
    }
  }
  return objects;
}

}  // namespace vintra

#include "codec/json_members.h"

#include <limits>

#include "base/error.h"

namespace vintra {

namespace {

// The member, or nullptr when the object does not have it.
const Json* FindMember(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

[[noreturn]] void RaiseWrongKind(const char* name, const char* expected) {
  throw JsonLookupError(
      QStringLiteral("Member '%1' is not %2").arg(QLatin1String(name), QLatin1String(expected)));
}

QString TextOf(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

}  // namespace

Json ParseJsonObject(const QString& text) {
  Json object;
  try {
    object = ParseJson(text.toStdString());
  } catch (const JsonParseError&) {
    object = nullptr;
  }
  if (!object.is_object()) {
    throw JsonParseError(QStringLiteral("The input value is not a valid Object"));
  }
  return object;
}

void ReadMember(const Json& object, const char* name, QString& field) {
  const Json* member = FindMember(object, name);
  if (member == nullptr) return;
  if (!member->is_string()) RaiseWrongKind(name, "a string");
  field = TextOf(*member);
}

void ReadMember(const Json& object, const char* name, QStringList& field) {
  const Json* member = FindMember(object, name);
  if (member == nullptr) return;
  if (!member->is_array()) RaiseWrongKind(name, "an array of strings");
  QStringList texts;
  for (const Json& element : *member) {
    if (!element.is_string()) RaiseWrongKind(name, "an array of strings");
    texts.append(TextOf(element));
  }
  field = texts;
}

void ReadMember(const Json& object, const char* name, bool& field) {
  const Json* member = FindMember(object, name);
  if (member == nullptr) return;
  if (!member->is_boolean()) RaiseWrongKind(name, "true or false");
  field = member->get<bool>();
}

void ReadMember(const Json& object, const char* name, std::int32_t& field) {
  const Json* member = FindMember(object, name);
  if (member == nullptr) return;
  using Limits = std::numeric_limits<std::int32_t>;
  const bool fits = (member->is_number_integer() && !member->is_number_unsigned() &&
                     member->get<std::int64_t>() >= Limits::min() &&
                     member->get<std::int64_t>() <= Limits::max()) ||
                    (member->is_number_unsigned() && member->get<std::uint64_t>() <= Limits::max());
  if (!fits) RaiseWrongKind(name, "a 32-bit integer");
  field = member->get<std::int32_t>();
}

Json JsonText(const QString& text) { return text.toStdString(); }

Json JsonTextList(const QStringList& texts) {
  Json array = Json::array();
  for (const QString& text : texts) array.push_back(text.toStdString());
  return array;
}

}  // namespace vintra

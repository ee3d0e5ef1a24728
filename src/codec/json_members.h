#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "codec/json_lookup.h"

namespace vintra {

// The conversion between the stored configuration classes and their JSON text: one object whose
// member names are the field names without the leading "F", first letter in lower case, written in
// field order. Reading starts from the class's parameterless defaults and lets every member that
// is present overwrite its field.

// The object held by a whole JSON text. Text that is not JSON, or JSON of another kind, raises
// JsonParseError "The input value is not a valid Object".
Json ParseJsonObject(const QString& text);

// Overwrites the field when the object has the member. A member of another kind (a number for a
// text, a fraction or an out-of-range number for an integer, an array holding a non-text for a
// text list, null for anything) raises JsonLookupError, so the whole conversion fails.
void ReadMember(const Json& object, const char* name, QString& field);
void ReadMember(const Json& object, const char* name, QStringList& field);
void ReadMember(const Json& object, const char* name, bool& field);
void ReadMember(const Json& object, const char* name, std::int32_t& field);

// The JSON form of a field.
Json JsonText(const QString& text);
Json JsonTextList(const QStringList& texts);

}  // namespace vintra

#pragma once

#include <QString>

#include "codec/json_lookup.h"

namespace vintra {

// The configuration tree is a JSON object addressed by names separated by "/", such as
// "SysConf/CLIENT_V3_VERSION/valueString".

// The value at the path (every "/" read as the "." of the JSON lookups), or nullptr when the path
// names nothing. The empty path names the root.
const Json* FindConfigPath(const Json& root, const QString& path);

// Stores the value as the last named member, adding an empty object for every missing name on the
// way. Empty pieces count as names. When the way leads into a value that is not an object (null
// included), nothing is stored. A member stored again is removed first and added at the end of its
// object. The empty path stores nothing.
void StoreConfigPath(Json& root, const QString& path, Json value);

}  // namespace vintra

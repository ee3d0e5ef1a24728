#pragma once

#include <span>

namespace vintra {

// One row of the settings table: a setting's name, its compiled-in default, and, for keys and
// vectors, the exact number of bytes its hexadecimal text must encode (0 for plain text).
struct SettingDefinition {
  const char* name;
  const char* defaultValue;
  int hexBytes;
};

// Every setting of the system, in one table. A new setting is one new row there.
std::span<const SettingDefinition> settingDefinitions();

}  // namespace vintra

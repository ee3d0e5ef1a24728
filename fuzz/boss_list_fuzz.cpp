#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/error.h"
#include "remote/damage_boss_config_item.h"

// The boss list the service answers: a JSON array of {id, name, buffs}. Any answer must read or
// raise the codec's errors, and every plan that was read must write out and read back the same,
// its buffs as the texts they were read as.
namespace {

using vintra::Json;
using vintra::TDamageBossConfigItem;

void CheckPlan(const Json& element) {
  TDamageBossConfigItem item;
  try {
    item = vintra::BossConfigFromJson(element);
  } catch (const vintra::JsonLookupError&) {
    return;
  }
  const Json written = vintra::BossConfigJson(item);
  const TDamageBossConfigItem reread = vintra::BossConfigFromJson(written);
  if (reread.GetId() != item.GetId() || reread.GetName() != item.GetName() ||
      reread.GetBuffs() != item.GetBuffs()) {
    __builtin_trap();
  }
  if (vintra::BuffTextsOf(written.at("buffs")) != item.GetBuffs()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json list;
  try {
    list = vintra::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const vintra::JsonParseError&) {
    return 0;
  }
  if (!list.is_array()) {
    CheckPlan(list);
    return 0;
  }
  for (const Json& element : list) CheckPlan(element);
  return 0;
}

#pragma once

#include "codec/json_lookup.h"

namespace vintra {

class TAccountConfig;

// The "worldBossConfig" event's data: the boss configurations (an array in their wire shape)
// followed by the account's boss settings, keys in their fixed order.
Json WorldBossPayload(const TAccountConfig& account, const Json& configurations);

// Takes the settings of a "saveWorldBossConfig" event into the account, read in their fixed
// order. A missing or mistyped field raises JsonLookupError and changes nothing, so a faulty event
// never leaves half its fields for the next save to write. Does not save.
void ApplyWorldBossSettings(TAccountConfig& account, const Json& settings);

}  // namespace vintra

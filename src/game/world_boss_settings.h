#pragma once

#include "codec/json_lookup.h"

namespace vintra {

class TAccountConfig;

// The "worldBossConfig" event's data: the boss configurations (an array in their wire shape)
// followed by the account's boss settings, keys in their fixed order.
Json WorldBossPayload(const TAccountConfig& account, const Json& configurations);

// Takes the settings of a "saveWorldBossConfig" event into the account, field by field in their
// fixed order. A missing or mistyped field raises JsonLookupError; the fields read before it keep
// their new values. Does not save.
void ApplyWorldBossSettings(TAccountConfig& account, const Json& settings);

}  // namespace vintra

#pragma once

#include "base/settings.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// The names and values each kind of operator value has when the operator has set none:
//   Settings   CLIENT_V3_VERSION and DMG_CONF_UI_SCRIPT
//   Urls       FacebookAdmin, UserAgent and Zing_User_Agent, from the shared settings
//   Dashboard  title, notice and accountLimit
NamedValues DefaultValues(ValueTable table, const Settings& settings);

// Whether the operator may set a value of that name: any name for Settings, the default names
// for the others (the launcher reads no other).
bool IsConfigurableName(ValueTable table, const QString& name);

// The values in effect: the defaults in their order, each replaced by a stored value of its name,
// then the other stored values by name.
NamedValues EffectiveValues(ValueTable table, ServiceStore& store, const Settings& settings);

// How many accounts a device may keep on its list: the dashboard's accountLimit in effect, or 20
// when that is not a whole number.
int AccountLimit(ServiceStore& store, const Settings& settings);

}  // namespace vintra::service

/*
 * Lays the operator's stored values over built-in defaults. DefaultValues() fixes the names and
 * their order, EffectiveValues() merges in what the store holds, and AccountLimit() reads one
 * merged entry as a number. Nothing is kept here between calls, so each one asks the store again.
 */
#include "service/configured_values.h"

#include <algorithm>

namespace vintra::service {

namespace {

// The page script that the boss configuration pages run before "run();"; pages work without it.
constexpr char kDefaultBossPageScript[] = "/* Vintra: no extra script for the boss pages */";

constexpr int kDefaultAccountLimit = 20;

}  // namespace

NamedValues DefaultValues(ValueTable table, const Settings& settings) {
  switch (table) {
    case ValueTable::Settings:
      return {{QStringLiteral("CLIENT_V3_VERSION"), QStringLiteral("v3.0.18")},
              {QStringLiteral("DMG_CONF_UI_SCRIPT"), QLatin1String(kDefaultBossPageScript)}};
    case ValueTable::Urls: {
      // One setting feeds both user agent names, which differ only once the operator stores a
      // value for one of them.
      const QString userAgent = settings.text(QStringLiteral("http.userAgent"));
      return {{QStringLiteral("FacebookAdmin"), settings.text(QStringLiteral("admin.contactUrl"))},
              {QStringLiteral("UserAgent"), userAgent},
              {QStringLiteral("Zing_User_Agent"), userAgent}};
    }
    case ValueTable::Dashboard:
      return {{QStringLiteral("title"), QStringLiteral("Vintra")},
              {QStringLiteral("notice"), QStringLiteral("Chào mừng bạn đến với Vintra!")},
              {QStringLiteral("accountLimit"), QString::number(kDefaultAccountLimit)}};
  }
  return {};
}

bool IsConfigurableName(ValueTable table, const QString& name) {
  if (table == ValueTable::Settings) return !name.isEmpty();
  // Only the names matter here and they do not depend on the settings, so the default settings
  // will do.
  const NamedValues defaults = DefaultValues(table, Settings::defaults());
  return std::any_of(defaults.begin(), defaults.end(),
                     [&](const auto& entry) { return entry.first == name; });
}

NamedValues EffectiveValues(ValueTable table, ServiceStore& store, const Settings& settings) {
  NamedValues result = DefaultValues(table, settings);
  for (const auto& [name, value] : store.values(table)) {
    const auto known = std::find_if(result.begin(), result.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    // A stored "notice" replaces the second dashboard entry where it stands; a name without a
    // default goes to the end.
    if (known != result.end()) {
      known->second = value;
    } else {
      result.emplace_back(name, value);
    }
  }
  return result;
}

int AccountLimit(ServiceStore& store, const Settings& settings) {
  for (const auto& [name, value] : EffectiveValues(ValueTable::Dashboard, store, settings)) {
    bool isNumber = false;
    // "30" gives 30, while "30 accounts", an empty text or a number too large for an int falls
    // back to 20.
    const int limit = value.toInt(&isNumber);
    if (name == QLatin1String("accountLimit")) return isNumber ? limit : kDefaultAccountLimit;
  }
  return kDefaultAccountLimit;
}

}  // namespace vintra::service

/*
 * Builds new boss plans and converts plans to and from JSON, the form in which they are sent,
 * loaded and compared.
 */
#include "remote/damage_boss_config_item.h"

#include <QUuid>

namespace vintra {

namespace {

constexpr int kDefaultTurns = 25;

}  // namespace

QString DefaultBossConfigName() { return QStringLiteral("C\u1EA5u h\u00ECnh m\u1EDBi"); }

TDamageBossConfigItem TDamageBossConfigItem::Create() {
  TDamageBossConfigItem item;
  item.id_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  item.name_ = DefaultBossConfigName();
  for (int turn = 0; turn < kDefaultTurns; ++turn) item.buffs_.append(QStringLiteral("124"));
  return item;
}

// UndoBossConfigEdit compares this result with an edit's snapshot to see whether the item changed
// since, so equal plans must give equal JSON. Buffs are written as texts: a 124 read as a number
// goes out as "124".
Json BossConfigJson(const TDamageBossConfigItem& item) {
  Json buffs = Json::array();
  for (const QString& buff : item.GetBuffs()) buffs.push_back(buff.toStdString());
  Json config = Json::object();
  config["id"] = item.GetId().toStdString();
  config["name"] = item.GetName().toStdString();
  config["buffs"] = std::move(buffs);
  return config;
}

QStringList BuffTextsOf(const Json& array) {
  QStringList texts;
  for (const Json& element : array) texts.append(Lookup<QString>(element, ""));
  return texts;
}

TDamageBossConfigItem BossConfigFromJson(const Json& element) {
  // All three defaults are overwritten below; a lookup that raises leaves the caller without a
  // half-read plan.
  TDamageBossConfigItem item = TDamageBossConfigItem::Create();
  item.SetId(Lookup<QString>(element, "id"));
  item.SetName(Lookup<QString>(element, "name"));
  item.SetBuffs(BuffTextsOf(*Lookup<JsonArrayRef>(element, "buffs")));
  return item;
}

}  // namespace vintra

/*
 * Carries out what the boss editor's page asks for. editConfig and createConfig only note in the
 * resources which configuration is meant, and loadConfig later reads that note and hands the
 * configuration to the editor as a script. Listing, removing and saving go through the remote
 * manager; saveConfig changes the shared map first and then sends the result.
 */
#include "boss/world_boss_config_extension.h"

#include <optional>

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "boss/boss_editor_scripts.h"
#include "remote/damage_boss_config_item.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

namespace {

// The resource entry that carries the chosen id from editConfig or createConfig to loadConfig.
const QString kEditBossBuff = QStringLiteral("EditBossBuff");

// Only text that does not parse becomes {}; valid JSON of another kind, such as [], is returned as
// it is.
Json ParsedOrEmptyObject(const QString& text) {
  try {
    return ParseJson(text.toStdString());
  } catch (const JsonParseError&) {
    return Json::object();
  }
}

}  // namespace

TWorldBossConfigExtension::TWorldBossConfigExtension()
    : TWorldBossConfigExtension(TRemoteResourceManager::Instance(), TResourceManager::Instance()) {}

TWorldBossConfigExtension::TWorldBossConfigExtension(TRemoteResourceManager& remote,
                                                     TResourceManager& resources)
    : remote_(remote), resources_(resources) {}

void TWorldBossConfigExtension::loadConfigList() {
  // The task captures the manager and not this, so it does not depend on the extension still
  // existing when it runs.
  TRemoteResourceManager& remote = remote_;
  runInPool([&remote] { remote.LoadBossConfig(); });
}

void TWorldBossConfigExtension::loadConfig() {
  const QString id = LookupOr<QString>(resources_.GetConfig(kEditBossBuff, Json()), "", QString());
  // The id is empty after createConfig, so the page is sent no configuration to fill in.
  if (id.isEmpty()) return;
  const std::optional<Json> config = remote_.BossConfig(id);
  if (!config) return;
  // Takes its own copy of the callback, so the one tested is the one called.
  if (const auto runInEditor = remote_.Consumers().runInEditor) {
    runInEditor(BossConfigScript(*config));
  }
}

void TWorldBossConfigExtension::createConfig() { resources_.SetConfig(kEditBossBuff, ""); }

void TWorldBossConfigExtension::editConfig(const QString& id) {
  resources_.SetConfig(kEditBossBuff, id.toStdString());
}

void TWorldBossConfigExtension::removeConfig(const QString& id) {
  remote_.RemoveBossConfig(id);
  // Reached only when the removal call did not throw.
  VtLogFormat(QStringLiteral("send remove to server for item %s"), id);
}

// The edit and its snapshot are one step under the lock, so a list load cannot land between them
// and drop the edit; the snapshot is what the service gets.
void TWorldBossConfigExtension::saveConfig(const QString& confJsonStr) {
  const Json parsed = ParsedOrEmptyObject(confJsonStr);
  const Json& object = *Lookup<JsonObjectRef>(parsed, "");
  const QString pageId = LookupOr<QString>(object, "id", QString());
  // Stays empty unless the lambda reaches its end, and then nothing is sent.
  std::optional<BossConfigEdit> edit;
  remote_.WithBossConfigs([&](BossConfigMap& configs) {
    auto found = configs.find(pageId);
    std::optional<Json> before;
    // An id the map does not hold is treated like an empty one: a new item is made and filed under
    // its own id, not the page's.
    if (pageId.isEmpty() || found == configs.end()) {
      auto item = std::make_shared<TDamageBossConfigItem>(TDamageBossConfigItem::Create());
      found = configs.emplace(item->GetId(), std::move(item)).first;
    } else {
      // Taken before the changes below, so it holds the old state; for a new item it stays empty.
      before = BossConfigJson(*found->second);
    }
    TDamageBossConfigItem& item = *found->second;
    const QString name = LookupOr<QString>(object, "name", QString());
    item.SetName(name.isEmpty() ? DefaultBossConfigName() : name);
    const Json* buffs = FindJsonPath(object, "buffs");
    // Leaves the lambda only. The name set above stays in the map, but without buffs no edit is
    // sent.
    if (buffs == nullptr || !buffs->is_array() || buffs->empty()) return;
    item.SetBuffs(BuffTextsOf(*buffs));
    edit = BossConfigEdit{BossConfigJson(item), std::move(before)};
  });
  // Runs after WithBossConfigs has returned, using the snapshots and not the item in the map.
  if (edit) remote_.SaveBossConfig(*edit);
}

}  // namespace vintra

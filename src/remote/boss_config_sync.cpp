// The boss configuration operations of TRemoteResourceManager: the list from the service, save and
// remove, and the locked map they share with the editor.
#include <QUrl>
#include <exception>

#include "base/error.h"
#include "base/log.h"
#include "base/process_settings.h"
#include "base/session_id.h"
#include "base/threads.h"
#include "net/vintra_id_http.h"
#include "ports/os_services.h"
#include "remote/damage_boss_config_item.h"
#include "remote/post_envelope.h"
#include "remote/remote_resource_manager.h"

namespace vintra {

namespace {

// What the editor's pages hear of the service: a save it accepted, and, so that the player is not
// left waiting, a list it could not give and a save or a removal it did not take.
constexpr char kSaveSuccessScript[] = "saveSuccess();";
constexpr char kSaveFailedScript[] = "saveFailed();";
constexpr char kLoadFailedScript[] = "loadFailed();";
constexpr char kRemoveFailedScript[] = "removeFailed();";

void RunInEditor(const BossConfigConsumers& consumers, const char* script) {
  if (consumers.runInEditor) consumers.runInEditor(QString::fromLatin1(script));
}

ServiceEnvelope BossEnvelope(const QString& id, const QString& key) {
  const QString deviceId = osServices().deviceId();
  const QString sessionId = SessionId();
  ServiceEnvelope envelope;
  envelope.checksumParts = {id, key, sessionId, deviceId};
  envelope.members["key"] = key.toStdString();
  envelope.members["deviceId"] = deviceId.toStdString();
  envelope.members["sessionId"] = sessionId.toStdString();
  envelope.members["id"] = id.toStdString();
  return envelope;
}

void RefreshGame(const BossConfigConsumers& consumers) {
  runOnUi([refresh = consumers.refreshGame] {
    if (refresh) refresh();
  });
}

}  // namespace

ServiceEnvelope BossSaveEnvelope(const Json& config, const QString& key) {
  ServiceEnvelope envelope = BossEnvelope(Lookup<QString>(config, "id"), key);
  envelope.members["name"] = config.at("name");
  envelope.members["buffs"] = config.at("buffs");
  return envelope;
}

ServiceEnvelope BossRemoveEnvelope(const QString& id, const QString& key) {
  return BossEnvelope(id, key);
}

void TRemoteResourceManager::LoadBossConfig() {
  QByteArray answer;
  try {
    TVintraIdHTTP client;
    answer = client.Get(ApiBaseUrl() + QStringLiteral("/api/autoboss/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(key())));
  } catch (const Error& error) {
    VtLogFormat(QStringLiteral("Err01: %s: %s"), error.typeName(), error.message());
    RunInEditor(Consumers(), kLoadFailedScript);
    return;
  }
  runOnUi([this, answer] { ApplyBossConfigList(answer); });
}

// The answer is read whole before it replaces anything: an answer that is not a JSON array of
// {id, name, buffs} (a proxy's error page, the service's own error body) is a failed load, like a
// failed request, so the configurations stay as they were and the process goes on.
void TRemoteResourceManager::ApplyBossConfigList(const QByteArray& answer) {
  BossConfigMap loaded;
  try {
    const Json list = ParseJson(answer.toStdString());
    for (const Json& element : *Lookup<JsonArrayRef>(list, "")) {
      auto item = std::make_shared<TDamageBossConfigItem>(BossConfigFromJson(element));
      loaded[item->GetId()] = std::move(item);
    }
  } catch (const Error& error) {
    VtLogFormat(QStringLiteral("Err01: %s: %s"), error.typeName(), error.message());
    RunInEditor(Consumers(), kLoadFailedScript);
    return;
  }
  AutoBossConfigs.Set(std::move(loaded));
  const BossConfigConsumers consumers = Consumers();
  if (consumers.refreshGame) consumers.refreshGame();
  if (consumers.reloadEditorList) consumers.reloadEditorList();
}

void TRemoteResourceManager::SaveBossConfig(const QString& id) {
  const std::optional<Json> config = BossConfig(id);
  if (!config) return;
  SaveBossConfig(BossConfigEdit{*config, config});
}

// The configuration sent is the snapshot the edit took under the lock, so a list load landing
// meanwhile cannot drop it. A save the service did not take is undone here as well, so that the
// game does not play a plan the service does not hold.
void TRemoteResourceManager::SaveBossConfig(const BossConfigEdit& edit) {
  const BossConfigConsumers consumers = Consumers();
  RefreshGame(consumers);
  bool accepted = false;
  try {
    accepted = PostEnvelope(envelope_operations::kSaveBossConfig, BossSaveEnvelope(edit.config, key()))
                   .accepted();
  } catch (const std::exception&) {
    // Undone below, like a refusal.
  }
  if (!accepted) {
    UndoBossConfigEdit(edit);
    RefreshGame(consumers);
  }
  RunInEditor(consumers, accepted ? kSaveSuccessScript : kSaveFailedScript);
}

// Puts the item back as it was before the edit, unless something (a list load, a later edit)
// changed it since.
void TRemoteResourceManager::UndoBossConfigEdit(const BossConfigEdit& edit) {
  const QString id = Lookup<QString>(edit.config, "id");
  AutoBossConfigs.With([&](BossConfigMap& configs) {
    const auto found = configs.find(id);
    if (found == configs.end() || BossConfigJson(*found->second) != edit.config) return;
    if (edit.before) {
      found->second = std::make_shared<TDamageBossConfigItem>(BossConfigFromJson(*edit.before));
    } else {
      configs.erase(found);
    }
  });
}

void TRemoteResourceManager::RemoveBossConfig(const QString& id) {
  const BossConfigConsumers consumers = Consumers();
  RefreshGame(consumers);
  bool accepted = false;
  try {
    accepted = PostEnvelope(envelope_operations::kRemoveBossConfig, BossRemoveEnvelope(id, key()))
                   .accepted();
  } catch (const std::exception&) {
    // Told below, like a refusal.
  }
  if (!accepted) {
    RefreshGame(consumers);
    RunInEditor(consumers, kRemoveFailedScript);
  }
}

void TRemoteResourceManager::WithBossConfigs(const std::function<void(BossConfigMap&)>& step) {
  AutoBossConfigs.With(step);
}

Json TRemoteResourceManager::BossConfigList() const {
  return AutoBossConfigs.With([](const BossConfigMap& configs) {
    Json list = Json::array();
    for (const auto& [id, item] : configs) list.push_back(BossConfigJson(*item));
    return list;
  });
}

std::optional<Json> TRemoteResourceManager::BossConfig(const QString& id) const {
  return AutoBossConfigs.With([&id](const BossConfigMap& configs) -> std::optional<Json> {
    const auto found = configs.find(id);
    if (found == configs.end()) return std::nullopt;
    return BossConfigJson(*found->second);
  });
}

void TRemoteResourceManager::SetBossConfigConsumers(BossConfigConsumers consumers) {
  consumers_.Set(std::move(consumers));
}

BossConfigConsumers TRemoteResourceManager::Consumers() const { return consumers_.Get(); }

}  // namespace vintra

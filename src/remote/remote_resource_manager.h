#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/locked_value.h"
#include "codec/service_envelope.h"

namespace vintra {

class TDamageBossConfigItem;

// The boss configurations by id, in the map's own order.
using BossConfigMap = std::map<QString, std::shared_ptr<TDamageBossConfigItem>>;

// The windows that show the boss configurations. The GUI sets them once; the core calls them
// without knowing the windows. Each may be empty.
struct BossConfigConsumers {
  // UI thread: the current game window, when there is one, sends the configurations again.
  std::function<void()> refreshGame;
  // UI thread: the boss configuration editor, when it exists, shows the whole list again.
  std::function<void()> reloadEditorList;
  // Any thread: runs the script in the editor's page, when the editor exists.
  std::function<void(const QString& script)> runInEditor;
};

// A boss configuration as an edit left it, and as it was before (none: the edit made it), both in
// their wire shape.
struct BossConfigEdit {
  Json config;
  std::optional<Json> before;
};

// What the service's start-up answer establishes for the rest of the run: the key credential sent
// with every later request, and the values the dashboard page receives.
struct ServiceSession {
  QString key;
  QString dashboardTitle;
  QString dashboardNotice;
  std::int32_t dashboardAccountLimit = 0;
  bool operator==(const ServiceSession&) const = default;
};

// The envelope that adds or removes an account on the service's list for this device: checksum
// over the name, the key, the device id, this run's session id, the provider label and the
// change's label; body key, deviceId, sessionId, z_acc.
ServiceEnvelope AccountEnvelope(AccountChange change, const QString& username, const QString& key);

// The envelope that saves a boss configuration: checksum over id, key, session id and device id;
// body key, deviceId, sessionId, id, name and buffs (an array of texts).
ServiceEnvelope BossSaveEnvelope(const Json& config, const QString& key);
// The envelope that removes one: the same checksum; body key, deviceId, sessionId, id.
ServiceEnvelope BossRemoveEnvelope(const QString& id, const QString& key);

// The process-wide client of Vintra's remote service. The start-up task sets the session; the UI,
// login and script-bridge threads read it, so it is a locked value. The boss configurations are
// one of their own.
class TRemoteResourceManager {
 public:
  TRemoteResourceManager() = default;
  TRemoteResourceManager(const TRemoteResourceManager&) = delete;
  TRemoteResourceManager& operator=(const TRemoteResourceManager&) = delete;

  // The process's instance, made on first use.
  static TRemoteResourceManager& Instance();

  // Add or remove the account on the service's list for this device. Fire and forget: they block
  // the calling thread for the request, never read the answer, and never raise or log; a request
  // that fails is not repeated. The name is sent as given (the login lower-cases it first).
  void AddAccount(const QString& username);
  void RemoveAccount(const QString& username);

  // The boss configurations (boss_config_sync.cpp). Load asks the service for the list on the
  // calling thread (a failed request is logged as "Err01: <type>: <message>", the editor's page
  // runs "loadFailed();" and nothing else changes), then, on the UI thread, replaces the
  // configurations with it and refreshes the game window and the editor; an answer that is not a
  // JSON array of {id, name, buffs} is a failed load too: logged the same way, the editor's page
  // runs "loadFailed();", the configurations stay and nothing is refreshed. Save
  // sends the configuration of that id (none: nothing at all), or the edit's snapshot, after
  // queueing the game's refresh; the editor's page then runs "saveSuccess();" when the service
  // accepted it (a 2xx answer), else the edit is undone (unless the item changed again since),
  // the game's refresh is queued again and the page runs "saveFailed();". Remove asks the service
  // to delete the id, after queueing the game's refresh, and keeps it here until the next load;
  // when the service does not take it, the game's refresh is queued again and the page runs
  // "removeFailed();". Save and remove never raise or log. All may be called on any thread; Load
  // called on the UI thread has rebuilt the list and refreshed the windows when it returns.
  void LoadBossConfig();
  void SaveBossConfig(const QString& id);
  void SaveBossConfig(const BossConfigEdit& edit);
  void RemoveBossConfig(const QString& id);

  // Runs the step with the configurations under their lock, which is held only for the step: the
  // step must not keep an item beyond it, nor call back into the boss operations here.
  void WithBossConfigs(const std::function<void(BossConfigMap&)>& step);
  // Every configuration in its wire shape, in the map's order.
  Json BossConfigList() const;
  // The configuration of that id in its wire shape, if there is one.
  std::optional<Json> BossConfig(const QString& id) const;

  void SetBossConfigConsumers(BossConfigConsumers consumers);
  BossConfigConsumers Consumers() const;

  // This run's session id (session_id.h).
  QString sessionId() const;
  // The service key of the current session; empty until start-up has established one.
  QString key() const;
  ServiceSession Session() const;
  void SetSession(const ServiceSession& session);

 private:
  void PostAccountChange(AccountChange change, const QString& username);
  // The list answer taken on the UI thread (Load's second half).
  void ApplyBossConfigList(const QByteArray& answer);
  void UndoBossConfigEdit(const BossConfigEdit& edit);

  LockedValue<ServiceSession> session_;
  LockedValue<BossConfigConsumers> consumers_;
  // The configurations and their items are read and changed on the UI and script-bridge threads.
  LockedValue<BossConfigMap> AutoBossConfigs;
};

}  // namespace vintra

#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "codec/service_envelope.h"

namespace vintra {

struct TDamageBossConfigItem;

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

// The process-wide client of Vintra's remote service. The start-up task sets the session; the UI,
// login and script-bridge threads read it, so it sits behind a small lock.
class TRemoteResourceManager {
 public:
  TRemoteResourceManager() = default;
  TRemoteResourceManager(const TRemoteResourceManager&) = delete;
  TRemoteResourceManager& operator=(const TRemoteResourceManager&) = delete;

  // The process's instance, made on first use.
  static TRemoteResourceManager& Instance();

  // The saved boss configurations by id; filled by the boss configuration loading.
  std::map<QString, std::shared_ptr<TDamageBossConfigItem>> AutoBossConfigs;

  // Add or remove the account on the service's list for this device. Fire and forget: they block
  // the calling thread for the request, never read the answer, and never raise or log; a request
  // that fails is not repeated. The name is sent as given (the login lower-cases it first).
  void AddAccount(const QString& username);
  void RemoveAccount(const QString& username);

  // This run's session id (session_id.h).
  QString sessionId() const;
  // The service key of the current session; empty until start-up has established one.
  QString key() const;
  ServiceSession Session() const;
  void SetSession(const ServiceSession& session);

 private:
  void PostAccountChange(AccountChange change, const QString& username);

  mutable std::mutex lock_;
  ServiceSession session_;
};

}  // namespace vintra

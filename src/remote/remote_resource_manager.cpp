/*
 * Posts account additions and removals to the service and holds the session they draw their key
 * from. Both changes take one path: the key is copied out of the locked session, AccountEnvelope
 * combines it with the name, device and run, and PostEnvelope sends the result. SetSession has to
 * come first, or the key sent is empty.
 */
#include "remote/remote_resource_manager.h"

#include <exception>

#include "base/session_id.h"
#include "ports/os_services.h"
#include "remote/post_envelope.h"

namespace vintra {

ServiceEnvelope AccountEnvelope(AccountChange change, const QString& username, const QString& key) {
  const Settings& settings = Settings::instance();
  const QString deviceId = osServices().deviceId();
  const QString sessionId = SessionId();
  const QString changeLabel =
      settings.text(change == AccountChange::Add ? QStringLiteral("service.addLabel")
                                                 : QStringLiteral("service.removeLabel"));
  ServiceEnvelope envelope;
  // The order counts: device id precedes session id here, while BossEnvelope has them the other
  // way round. The two labels enter the checksum only, not the body.
  envelope.checksumParts = {
      username,   key, deviceId, sessionId, settings.text(QStringLiteral("service.providerLabel")),
      changeLabel};
  envelope.members["key"] = key.toStdString();
  envelope.members["deviceId"] = deviceId.toStdString();
  envelope.members["sessionId"] = sessionId.toStdString();
  envelope.members["z_acc"] = username.toStdString();
  return envelope;
}

TRemoteResourceManager& TRemoteResourceManager::Instance() {
  static TRemoteResourceManager instance;
  return instance;
}

void TRemoteResourceManager::AddAccount(const QString& username) {
  PostAccountChange(AccountChange::Add, username);
}

void TRemoteResourceManager::RemoveAccount(const QString& username) {
  PostAccountChange(AccountChange::Remove, username);
}

void TRemoteResourceManager::PostAccountChange(AccountChange change, const QString& username) {
  const EnvelopeOperation& operation = change == AccountChange::Add
                                           ? envelope_operations::kAddAccount
                                           : envelope_operations::kRemoveAccount;
  try {
    // The envelope is built inside the try, so a failure there is swallowed too. The answer is
    // dropped: a 500 ends as quietly as a 200.
    PostEnvelope(operation, AccountEnvelope(change, username, key()));
  } catch (const std::exception&) {
    // The service's list is a convenience: a failed change is neither reported nor repeated.
  }
}

QString TRemoteResourceManager::sessionId() const { return SessionId(); }

QString TRemoteResourceManager::key() const {
  // Copies just the key under the lock, so a later SetSession cannot change what the caller holds.
  return session_.With([](const ServiceSession& session) { return session.key; });
}

ServiceSession TRemoteResourceManager::Session() const { return session_.Get(); }

void TRemoteResourceManager::SetSession(const ServiceSession& session) { session_.Set(session); }

}  // namespace vintra

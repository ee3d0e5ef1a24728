/*
 * Turns the data file's JSON text into a configuration and back, and hands out account settings
 * from a cache filled on demand. Accounts, GetAccount and ClearAccounts share that cache and take
 * the lock for each touch of it, while FromJsonText sets the device id and version before anyone
 * else can hold the object.
 */
#include "storage/tool_config.h"

#include "base/error.h"
#include "codec/json_members.h"
#include "ports/os_services.h"

namespace vintra {

TToolConfig::TToolConfig() : FDeviceID(osServices().deviceId()), FVersion(QStringLiteral("1")) {}

std::shared_ptr<TToolConfig> TToolConfig::FromJsonText(const QString& text) {
  const Json object = ParseJsonObject(text);
  auto config = std::make_shared<TToolConfig>();
  ReadMember(object, "deviceID", config->FDeviceID);
  ReadMember(object, "version", config->FVersion);
  const auto accounts = object.find("accounts");
  // A missing "accounts" passes; one that is present must be an object, so [] or null is refused.
  if (accounts != object.end() && !accounts->is_object()) {
    throw JsonLookupError(QStringLiteral("Member 'accounts' is not an object"));
  }
  return config;
}

Json TToolConfig::ToJson() const {
  Json object = Json::object();
  object["deviceID"] = JsonText(FDeviceID);
  object["version"] = JsonText(FVersion);
  object["accounts"] = Json::object();
  return object;
}

// Copies the map but not the accounts: the pointers in the copy lead to the same TAccountConfig
// objects.
TToolConfig::AccountCache TToolConfig::Accounts() const {
  const std::lock_guard guard(lock_);
  return FAccounts;
}

std::shared_ptr<TAccountConfig> TToolConfig::GetAccount(const QString& username) {
  const QString key = EncodedAccountName(username);
  {
    const std::lock_guard guard(lock_);
    const auto found = FAccounts.find(key);
    if (found != FAccounts.end()) return found->second;
  }
  // Read without holding the lock; when two threads read the same account at once, the first one
  // stored is the one both get.
  std::shared_ptr<TAccountConfig> loaded = TAccountConfig::Load(username);
  const std::lock_guard guard(lock_);
  return FAccounts.try_emplace(key, std::move(loaded)).first->second;
}

void TToolConfig::ClearAccounts() {
  const std::lock_guard guard(lock_);
  FAccounts.clear();
}

}  // namespace vintra

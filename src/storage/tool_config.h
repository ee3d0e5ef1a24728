#pragma once

#include <QString>
#include <map>
#include <memory>
#include <mutex>

#include "codec/json_lookup.h"
#include "storage/account_config.h"

namespace vintra {

// The content of the data file: the machine the data belongs to, the format version, and the
// cache of the account settings read from their own files. Device id and version never change
// after construction; the cache is locked, since the start-up worker, the UI thread and the
// script-bridge thread all reach it.
class TToolConfig {
 public:
  using AccountCache = std::map<QString, std::shared_ptr<TAccountConfig>>;

  // This machine's device id, version "1", an empty cache.
  TToolConfig();
  TToolConfig(const TToolConfig&) = delete;
  TToolConfig& operator=(const TToolConfig&) = delete;

  // The conversion of a whole JSON text (deviceID, version, accounts); raises JsonParseError "The
  // input value is not a valid Object" for text that is not a JSON object and JsonLookupError for
  // a member of another kind. The account cache is never kept in the file, so "accounts" must be
  // an object but its members are not read.
  static std::shared_ptr<TToolConfig> FromJsonText(const QString& text);
  // deviceID, version and the account cache written as an empty object.
  Json ToJson() const;

  QString DeviceID() const { return FDeviceID; }
  QString Version() const { return FVersion; }

  // A copy of the cache, keyed by encoded account name.
  AccountCache Accounts() const;
  // The cached settings of the account, read from its file on first use. Names that differ only
  // in letter case share one entry.
  std::shared_ptr<TAccountConfig> GetAccount(const QString& username);
  // Empties the cache; the accounts stay valid for whoever holds them, and the next GetAccount
  // reads the file again.
  void ClearAccounts();

 private:
  QString FDeviceID;
  QString FVersion;
  mutable std::mutex lock_;
  AccountCache FAccounts;
};

}  // namespace vintra

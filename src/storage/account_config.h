#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>

#include "codec/json_lookup.h"

namespace vintra {

// The file name of an account: BytesToHex of the UTF-8 bytes of the name in lower case, so names
// that differ only in letter case share one file and one cache entry. Lower case is Unicode's
// (QString::toLower), the same under every locale, so an account keeps its file when the user's
// locale changes.
QString EncodedAccountName(const QString& username);

// The remembered settings of one publisher account: the cookies of its last saved login and its
// world-boss settings, in its own enciphered file in the account files folder. Each property is
// locked on its own, because the UI thread and the script-bridge thread may share one account.
class TAccountConfig {
 public:
  // Empty, false and 0 everywhere: the start of the JSON conversion. A new account of a name
  // without a file is Load's business.
  TAccountConfig() = default;
  TAccountConfig(const TAccountConfig&) = delete;
  TAccountConfig& operator=(const TAccountConfig&) = delete;

  // The settings read from the account's file (creating the account files folder). Without a
  // file, or with an unreadable one, a new account: the name exactly as given, BossGoodsAmount
  // 9999, everything else empty, false or 0.
  static std::shared_ptr<TAccountConfig> Load(const QString& username);

  // The conversion of a whole JSON text; raises JsonParseError "The input value is not a valid
  // Object" for text that is not a JSON object and JsonLookupError for a member of another kind.
  static std::shared_ptr<TAccountConfig> FromJsonText(const QString& text);
  // All eight members in field order.
  Json ToJson() const;

  // Writes the account file, named after the current Username, on the UI thread: at once when
  // called there, otherwise queued (the caller does not wait). The content is the one at the
  // call. A write that fails is logged and the player is told (MsgAccountNotSaved); the program
  // goes on, as the account is still in memory.
  void Save() const;

  QStringList Cookies() const;
  void SetCookies(const QStringList& value);
  QString Username() const;
  void SetUsername(const QString& value);
  QString BossConfigId() const;
  void SetBossConfigId(const QString& value);
  bool BossConfigAutoRevive() const;
  void SetBossConfigAutoRevive(bool value);
  bool BossConfigAutoJoin() const;
  void SetBossConfigAutoJoin(bool value);
  std::int32_t BossConfigMode() const;
  void SetBossConfigMode(std::int32_t value);
  std::int32_t BossGoodsIndex() const;
  void SetBossGoodsIndex(std::int32_t value);
  std::int32_t BossGoodsAmount() const;
  void SetBossGoodsAmount(std::int32_t value);

 private:
  template <typename T>
  T get(const T& field) const {
    const std::lock_guard guard(lock_);
    return field;
  }
  template <typename T>
  void set(T& field, const T& value) {
    const std::lock_guard guard(lock_);
    field = value;
  }

  mutable std::mutex lock_;
  QStringList FCookies;
  QString FUsername;
  QString FBossConfigId;
  bool FBossConfigAutoRevive = false;
  bool FBossConfigAutoJoin = false;
  std::int32_t FBossConfigMode = 0;
  std::int32_t FBossGoodsIndex = 0;
  std::int32_t FBossGoodsAmount = 0;
};

}  // namespace vintra

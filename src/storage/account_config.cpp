/*
 * Loads, holds and saves the settings of one account as enciphered JSON. Load reads the file and
 * passes its text to FromJsonText, or starts a new account; Save goes the other way through ToJson
 * and leaves the writing to the UI thread. The accessors and ToJson share one lock, so the object
 * can be used from several threads.
 */
#include "storage/account_config.h"

#include "base/error.h"
#include "base/log.h"
#include "base/messages.h"
#include "base/owner_only_file.h"
#include "base/settings.h"
#include "base/threads.h"
#include "codec/ascii_json.h"
#include "codec/hex.h"
#include "codec/json_members.h"
#include "ports/message_box.h"
#include "storage/data_paths.h"
#include "storage/enciphered_file.h"

namespace vintra {

namespace {

constexpr std::int32_t kNewAccountGoodsAmount = 9999;

std::shared_ptr<TAccountConfig> NewAccount(const QString& username) {
  auto account = std::make_shared<TAccountConfig>();
  account->SetUsername(username);
  account->SetBossGoodsAmount(kNewAccountGoodsAmount);
  return account;
}

}  // namespace

// Example: "Ab" becomes "ab" and then the hex text 6162. Characters such as "/" turn into digits
// and letters too, so they cannot split the path.
QString EncodedAccountName(const QString& username) {
  return BytesToHex(username.toLower().toUtf8());
}

std::shared_ptr<TAccountConfig> TAccountConfig::Load(const QString& username) {
  const QString path = AccountFilePath(EncodedAccountName(username));
  // Outside the try block, so an error in making the folder reaches the caller instead of yielding
  // a new account.
  MakeOwnerOnlyFolder(AccountsFolder());
  try {
    const std::optional<QString> text = ReadEncipheredFile(path, Settings::instance().dataPair());
    // No text means there is no file yet. The new account exists only in memory until Save is
    // called.
    return text ? FromJsonText(*text) : NewAccount(username);
  } catch (const Error&) {
    return NewAccount(username);
  }
}

// Fields are filled without the lock, as no other thread can know the object before it is
// returned.
std::shared_ptr<TAccountConfig> TAccountConfig::FromJsonText(const QString& text) {
  const Json object = ParseJsonObject(text);
  auto account = std::make_shared<TAccountConfig>();
  ReadMember(object, "cookies", account->FCookies);
  ReadMember(object, "username", account->FUsername);
  ReadMember(object, "bossConfigId", account->FBossConfigId);
  ReadMember(object, "bossConfigAutoRevive", account->FBossConfigAutoRevive);
  ReadMember(object, "bossConfigAutoJoin", account->FBossConfigAutoJoin);
  ReadMember(object, "bossConfigMode", account->FBossConfigMode);
  ReadMember(object, "bossGoodsIndex", account->FBossGoodsIndex);
  ReadMember(object, "bossGoodsAmount", account->FBossGoodsAmount);
  return account;
}

Json TAccountConfig::ToJson() const {
  // One lock spans all the members, so the result is a single moment's state. Calling the public
  // getters under it would lock the same non-recursive mutex twice.
  const std::lock_guard guard(lock_);
  Json object = Json::object();
  object["cookies"] = JsonTextList(FCookies);
  object["username"] = JsonText(FUsername);
  object["bossConfigId"] = JsonText(FBossConfigId);
  object["bossConfigAutoRevive"] = FBossConfigAutoRevive;
  object["bossConfigAutoJoin"] = FBossConfigAutoJoin;
  object["bossConfigMode"] = FBossConfigMode;
  object["bossGoodsIndex"] = FBossGoodsIndex;
  object["bossGoodsAmount"] = FBossGoodsAmount;
  return object;
}

void TAccountConfig::Save() const {
  const Json json = ToJson();
  // The name comes from the snapshot, not from a second read, so file name and content agree even
  // if another thread changes Username meanwhile. After a change of name the file of the former
  // name stays as it is.
  const QString username = QString::fromStdString(json.at("username").get<std::string>());
  const QString path = AccountFilePath(EncodedAccountName(username));
  const QString text = QString::fromStdString(WriteAsciiJson(json));
  // Path and text are captured by value, so a queued write needs neither this account nor later
  // changes to it. Errors are handled inside, because the caller may have gone on by the time it
  // runs.
  runOnUi([path, text] {
    try {
      WriteEncipheredFile(path, text, Settings::instance().dataPair());
    } catch (const Error& error) {
      VtLogFormat(QStringLiteral("Account file not saved: %s: %s"),
                  QString::fromStdString(error.typeName()), error.message());
      messageBoxes().showPlain(MsgAccountNotSaved);
    }
  });
}

// Each accessor locks for one field and hands out a copy. Two calls in a row are not one step, so
// another thread may change the account between them.
QStringList TAccountConfig::Cookies() const { return get(FCookies); }
void TAccountConfig::SetCookies(const QStringList& value) { set(FCookies, value); }
QString TAccountConfig::Username() const { return get(FUsername); }
void TAccountConfig::SetUsername(const QString& value) { set(FUsername, value); }
QString TAccountConfig::BossConfigId() const { return get(FBossConfigId); }
void TAccountConfig::SetBossConfigId(const QString& value) { set(FBossConfigId, value); }
bool TAccountConfig::BossConfigAutoRevive() const { return get(FBossConfigAutoRevive); }
void TAccountConfig::SetBossConfigAutoRevive(bool value) { set(FBossConfigAutoRevive, value); }
bool TAccountConfig::BossConfigAutoJoin() const { return get(FBossConfigAutoJoin); }
void TAccountConfig::SetBossConfigAutoJoin(bool value) { set(FBossConfigAutoJoin, value); }
std::int32_t TAccountConfig::BossConfigMode() const { return get(FBossConfigMode); }
void TAccountConfig::SetBossConfigMode(std::int32_t value) { set(FBossConfigMode, value); }
std::int32_t TAccountConfig::BossGoodsIndex() const { return get(FBossGoodsIndex); }
void TAccountConfig::SetBossGoodsIndex(std::int32_t value) { set(FBossGoodsIndex, value); }
std::int32_t TAccountConfig::BossGoodsAmount() const { return get(FBossGoodsAmount); }
void TAccountConfig::SetBossGoodsAmount(std::int32_t value) { set(FBossGoodsAmount, value); }

}  // namespace vintra

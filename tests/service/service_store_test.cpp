// What every store keeps and answers, run on each kind of store.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "base/error.h"
#include "service/store_under_test.h"

namespace vintra::service::test {
namespace {

using ServiceStoreTest = StoreTest;

// Looks like an issued key but is given to no device. The account and boss calls take it all the
// same, so most tests use it without asking for a key first.
const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// Texts that would break a statement built by pasting values into SQL, or a store that loses
// what follows U+0000, or one that sorts by anything but the bytes.
const QString kHostileTexts[] = {
    QStringLiteral("'; DROP TABLE accounts; --"),
    QStringLiteral("\" OR \"1\"=\"1"),
    QString::fromUtf16(u"a\0b\0", 4),
    QStringLiteral("?1 ?2 $1 $2 :name @p %s \\x00 \\"),
    QStringLiteral("ng\u01B0\u1EDDi ch\u01A1i \U0001F600"),
};

TEST_P(ServiceStoreTest, ADeviceKeepsItsFirstKeyAndOnlyIssuedKeysExist) {
  const QString key = store_->keyForDevice(QStringLiteral("device-1"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch())
      << key.toStdString();
  EXPECT_EQ(store_->keyForDevice(QStringLiteral("device-1")), key);
  // openAnother gives a second store over the same database, so the key must come from there and
  // not from the first store's memory.
  EXPECT_EQ(openAnother()->keyForDevice(QStringLiteral("device-1")), key) << "in another process";
  EXPECT_NE(store_->keyForDevice(QStringLiteral("device-2")), key);

  EXPECT_TRUE(store_->keyExists(key));
  // Neither a known device id nor a text of the right form counts as a key; only one that
  // keyForDevice has given out does.
  EXPECT_FALSE(store_->keyExists(QStringLiteral("device-1")));
  EXPECT_FALSE(store_->keyExists(kKey));
}

// The device is new to all eight stores, so they compete to issue its first key. A store that
// looked, found none and then wrote its own without regard to the others would hand out a key that
// differs from theirs.
TEST_P(ServiceStoreTest, DevicesAskingForTheirKeyAtOnceFromManyStoresEachGetOneKey) {
  constexpr int kAskers = 8;
  std::vector<std::unique_ptr<ServiceStore>> stores;
  for (int index = 0; index < kAskers; ++index) stores.push_back(openAnother());
  std::vector<QString> keys(kAskers);
  {
    // A jthread joins when it is destroyed, so the end of this block waits for all askers. Each
    // thread writes only its own element of keys, which needs no lock.
    std::vector<std::jthread> askers;
    for (int index = 0; index < kAskers; ++index) {
      askers.emplace_back([&, index] { keys[index] = stores[index]->keyForDevice("device"); });
    }
  }
  // All eight equal the first. The length check rules out that they agree only because they are
  // all empty.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), keys[0]), kAskers);
  EXPECT_EQ(keys[0].size(), 32);
}

TEST_P(ServiceStoreTest, AccountsKeepTheOrderTheyWereFirstAddedInAndEachKeyItsOwn) {
  // The second bao is accepted but changes nothing: the name keeps its first place and is not
  // listed twice.
  for (const char* name : {"bao", "an", "chi", "bao"}) {
    EXPECT_TRUE(store_->addAccount(kKey, name, 20)) << name;
  }
  store_->addAccount(QStringLiteral("other key"), QStringLiteral("theirs"), 20);
  EXPECT_EQ(store_->accounts(kKey), QStringList({"bao", "an", "chi"}));

  store_->removeAccount(kKey, QStringLiteral("an"));
  // Removing a name that is not on the list is no error and leaves the others alone.
  store_->removeAccount(kKey, QStringLiteral("never added"));
  EXPECT_EQ(store_->accounts(kKey), QStringList({"bao", "chi"}));
  store_->addAccount(kKey, QStringLiteral("an"), 20);
  EXPECT_EQ(store_->accounts(kKey), QStringList({"bao", "chi", "an"})) << "re-added: last";

  EXPECT_EQ(store_->accounts(QStringLiteral("other key")), QStringList({"theirs"}));
  EXPECT_EQ(store_->accounts(QStringLiteral("no such key")), QStringList());
}

// The limit is an argument of each call, here 2. Whether the name is already listed must be
// decided before the count, or the second add of bao would be refused on a full list.
TEST_P(ServiceStoreTest, AFullAccountListRefusesNewNamesOnly) {
  EXPECT_TRUE(store_->addAccount(kKey, QStringLiteral("bao"), 2));
  EXPECT_TRUE(store_->addAccount(kKey, QStringLiteral("an"), 2));
  EXPECT_FALSE(store_->addAccount(kKey, QStringLiteral("chi"), 2));
  EXPECT_TRUE(store_->addAccount(kKey, QStringLiteral("bao"), 2)) << "a name on the list is no add";
  EXPECT_EQ(store_->accounts(kKey), QStringList({"bao", "an"}));

  store_->removeAccount(kKey, QStringLiteral("an"));
  EXPECT_TRUE(store_->addAccount(kKey, QStringLiteral("chi"), 2)) << "a freed place takes a name";
  EXPECT_EQ(store_->accounts(kKey), QStringList({"bao", "chi"}));
}

// Saving under a known id replaces the name and the buffs but keeps the place, so b1 still comes
// before b2. Like accounts, a known id passes even when the limit of 2 is reached, while the new
// b3 does not.
TEST_P(ServiceStoreTest, BossConfigurationsAreReplacedInPlaceAndANewOneBeyondTheLimitIsRefused) {
  const BossConfig first{QStringLiteral("b1"), QStringLiteral("One"), {"1", "2"}};
  const BossConfig second{QStringLiteral("b2"), QStringLiteral("Two"), {}};
  const BossConfig firstAgain{QStringLiteral("b1"), QStringLiteral("One again"), {"3"}};
  EXPECT_TRUE(store_->saveBossConfig(kKey, first, 2));
  EXPECT_TRUE(store_->saveBossConfig(kKey, second, 2));
  EXPECT_TRUE(store_->saveBossConfig(kKey, firstAgain, 2)) << "a saved id is no new one";
  EXPECT_FALSE(
      store_->saveBossConfig(kKey, {QStringLiteral("b3"), QStringLiteral("Three"), {}}, 2));
  EXPECT_EQ(store_->bossConfigs(kKey), std::vector<BossConfig>({firstAgain, second}));

  store_->removeBossConfig(kKey, QStringLiteral("b1"));
  store_->removeBossConfig(kKey, QStringLiteral("missing"));
  EXPECT_EQ(store_->bossConfigs(kKey), std::vector<BossConfig>({second}));
  // Without a third argument no limit applies: b2 is still there and 150 more are accepted. An
  // empty name and an empty list of buffs are valid too.
  for (int index = 0; index < 150; ++index) {
    ASSERT_TRUE(store_->saveBossConfig(kKey, {QString::number(index), QString(), {}}))
        << "no limit";
  }
  EXPECT_EQ(store_->bossConfigs(QStringLiteral("other key")), std::vector<BossConfig>());
}

// Adds that arrive together, through stores of their own as from several processes, are counted
// one after the other: however they interleave, the limit holds and each refusal is told.
TEST_P(ServiceStoreTest, AddsAtOnceFromManyStoresNeverPassTheLimit) {
  constexpr int kLimit = 3;
  constexpr int kAdders = 12;
  std::vector<std::unique_ptr<ServiceStore>> stores;
  // Four stores serve twelve threads, so threads 1, 5 and 9 share stores[1]. This tests one store
  // used by several threads as well as several stores over one database.
  for (int index = 0; index < 4; ++index) stores.push_back(openAnother());
  std::atomic<int> accountsAdded = 0;
  std::atomic<int> configsSaved = 0;
  {
    std::vector<std::jthread> adders;
    for (int index = 0; index < kAdders; ++index) {
      adders.emplace_back([&, index] {
        ServiceStore& store = *stores[index % stores.size()];
        const QString name = QStringLiteral("player%1").arg(index);
        // Each thread brings a name of its own, so every accepted add takes a place: of twelve
        // answers three must be true and nine false.
        accountsAdded += store.addAccount(kKey, name, kLimit) ? 1 : 0;
        configsSaved += store.saveBossConfig(kKey, {name, name, {}}, kLimit) ? 1 : 0;
      });
    }
  }
  // The answers and the stored lists are both checked. A store could keep the limit and yet tell a
  // caller that a refused add went through, or the reverse.
  EXPECT_EQ(accountsAdded, kLimit);
  EXPECT_EQ(store_->accounts(kKey).size(), kLimit);
  EXPECT_EQ(configsSaved, kLimit);
  EXPECT_EQ(store_->bossConfigs(kKey).size(), std::size_t{kLimit});
}

TEST_P(ServiceStoreTest, ValuesAreListedByTheBytesOfTheirNamesEachKindInATableOfItsOwn) {
  for (const char* name : {"b", "\xC4\x83", "a", "B"}) {  // the second is U+0103
    store_->setValue(ValueTable::Settings, QString::fromUtf8(name), QStringLiteral("old"));
  }
  // Setting a name again replaces its value instead of adding a second entry, and removing an
  // unknown name below is no error.
  store_->setValue(ValueTable::Settings, QStringLiteral("a"), QStringLiteral("new"));
  store_->removeValue(ValueTable::Settings, QStringLiteral("b"));
  store_->removeValue(ValueTable::Settings, QStringLiteral("missing"));
  store_->setValue(ValueTable::Dashboard, QStringLiteral("title"), QStringLiteral("Vintra"));

  // B is the byte 0x42, a is 0x61 and U+0103 begins with 0xC4, hence this order. A database
  // sorting by the rules of a language would typically put a before B.
  EXPECT_EQ(store_->values(ValueTable::Settings),
            NamedValues({{"B", "old"}, {"a", "new"}, {QStringLiteral("\u0103"), "old"}}));
  EXPECT_EQ(store_->values(ValueTable::Dashboard), NamedValues({{"title", "Vintra"}}));
  // A table that nothing was written to gives an empty list, and the values of the other two do
  // not show up in it.
  EXPECT_EQ(store_->values(ValueTable::Urls), NamedValues());
}

TEST_P(ServiceStoreTest, ServersKeepTheirPlaceWhenReplacedAndOnlyKnownOnesChangeMaintenance) {
  // The ids are texts, and as texts 10 would sort before 9. The expected list has 9 first because
  // it was put first, and replacing it later does not move it.
  store_->putServer({QStringLiteral("9"), QStringLiteral("nine"), false});
  store_->putServer({QStringLiteral("10"), QStringLiteral("ten"), false});
  store_->putServer({QStringLiteral("9"), QStringLiteral("nine again"), true});
  store_->putServer({QStringLiteral("11"), QStringLiteral("eleven"), false});
  store_->removeServer(QStringLiteral("11"));
  store_->removeServer(QStringLiteral("missing"));
  EXPECT_TRUE(store_->setServerMaintenance(QStringLiteral("10"), true));
  // The false answer tells that the id is unknown. The call must not create a server, as the list
  // below shows.
  EXPECT_FALSE(store_->setServerMaintenance(QStringLiteral("missing"), true));

  EXPECT_EQ(store_->servers(),
            std::vector<GameServer>({{QStringLiteral("9"), QStringLiteral("nine again"), true},
                                     {QStringLiteral("10"), QStringLiteral("ten"), true}}));
}

TEST_P(ServiceStoreTest, EveryTextComesBackAsItWasGiven) {
  for (const QString& text : kHostileTexts) {
    SCOPED_TRACE(text.toStdString());
    const QString key = store_->keyForDevice(text);
    EXPECT_EQ(store_->keyForDevice(text), key);
    // The same text serves as owner, name and value, so one round takes it through every column
    // that these calls write.
    ASSERT_TRUE(store_->addAccount(text, text, 20));
    EXPECT_EQ(store_->accounts(text), QStringList({text}));
    ASSERT_TRUE(store_->saveBossConfig(text, {text, text, {text, text}}));
    EXPECT_EQ(store_->bossConfigs(text), std::vector<BossConfig>({{text, text, {text, text}}}));
    store_->setValue(ValueTable::Urls, text, text);
    EXPECT_EQ(store_->values(ValueTable::Urls), NamedValues({{text, text}}));
    // The check above expects this text alone in the table, so the value is removed before the
    // next text's turn. The other checks look up their own text or, for servers, the last entry,
    // and can leave theirs in place.
    store_->removeValue(ValueTable::Urls, text);
    store_->putServer({text, text, false});
    EXPECT_EQ(store_->servers().back(), (GameServer{text, text, false}));
    store_->putSandboxAccount({text, text, 2, text});
    EXPECT_EQ(store_->sandboxAccount(text), (SandboxAccount{text, text, 2, text}));
    // The added ending makes the token differ from the user name, so a store that answered with
    // the token itself would be found out.
    store_->addSandboxSession(text + QStringLiteral("token"), text);
    EXPECT_EQ(store_->sandboxSessionUser(text + QStringLiteral("token")), text);
    store_->addSandboxGameKey({text, text, text});
    EXPECT_EQ(store_->sandboxGameKey(text), (SandboxGameKey{text, text, text}));
  }
}

TEST_P(ServiceStoreTest, SandboxAccountsAreReplacedWholeListedByNameAndTakeTheirSessionsAlong) {
  store_->putSandboxAccount({QStringLiteral("zeta"), QStringLiteral("hash-1"), 2, "AB12"});
  store_->putSandboxAccount({QStringLiteral("alpha"), QStringLiteral("hash-2"), 0, "CD34"});
  // The second put replaces all fields: the count of failed logins goes from 2 to 0, and the hash
  // and the last text change with it. The list is by name, so alpha comes first although zeta was
  // put first.
  store_->putSandboxAccount({QStringLiteral("zeta"), QStringLiteral("hash-3"), 0, "EF56"});
  EXPECT_EQ(
      store_->sandboxAccounts(),
      std::vector<SandboxAccount>({{"alpha", "hash-2", 0, "CD34"}, {"zeta", "hash-3", 0, "EF56"}}));
  EXPECT_EQ(store_->sandboxAccount(QStringLiteral("missing")), std::nullopt);

  store_->addSandboxSession(QStringLiteral("token-1"), QStringLiteral("zeta"));
  store_->addSandboxSession(QStringLiteral("token-2"), QStringLiteral("alpha"));
  EXPECT_EQ(store_->sandboxSessionUser(QStringLiteral("token-1")), QStringLiteral("zeta"));
  EXPECT_EQ(store_->sandboxSessionUser(QStringLiteral("unknown")), std::nullopt);

  // Removing an account ends its sessions, so token-1 no longer leads to a user, while token-2 of
  // the other account stays valid.
  store_->removeSandboxAccount(QStringLiteral("zeta"));
  store_->removeSandboxAccount(QStringLiteral("missing"));
  EXPECT_EQ(store_->sandboxAccount(QStringLiteral("zeta")), std::nullopt);
  EXPECT_EQ(store_->sandboxSessionUser(QStringLiteral("token-1")), std::nullopt);
  EXPECT_EQ(store_->sandboxSessionUser(QStringLiteral("token-2")), QStringLiteral("alpha"));
}

// replaceSandboxLoginState compares the stored account with the one the caller read and writes
// only if they agree. Two logins that read the same state therefore cannot both write, and the one
// that comes second learns of it from the false answer.
TEST_P(ServiceStoreTest, ALoginStateIsReplacedOnlyWhileTheAccountIsAsItWasSeen) {
  const SandboxAccount seen{QStringLiteral("player01"), QStringLiteral("hash"), 1, "AB12"};
  store_->putSandboxAccount(seen);
  SandboxAccount changed = seen;
  changed.failedLogins = 2;

  // The store holds a count of 1 while this caller claims to have seen 2, so nothing is written.
  // The next call matches and raises the count to 2, after which the same seen account is out of
  // date.
  EXPECT_FALSE(store_->replaceSandboxLoginState(changed, 3, QStringLiteral("CD34")));
  EXPECT_TRUE(store_->replaceSandboxLoginState(seen, 2, QStringLiteral("AB12")));
  EXPECT_FALSE(store_->replaceSandboxLoginState(seen, 5, QStringLiteral("EF56"))) << "came second";
  // The count of 2 now agrees with the store and only the password hash differs, which is enough
  // for a refusal. A login checked against an old password cannot reset the count.
  SandboxAccount otherPassword = changed;
  otherPassword.passwordHash = QStringLiteral("other hash");
  EXPECT_FALSE(store_->replaceSandboxLoginState(otherPassword, 0, QString()));
  EXPECT_FALSE(store_->replaceSandboxLoginState(
      {QStringLiteral("missing"), QString(), 0, QString()}, 1, QString()));
  // Only the one accepted call has left a trace: the count is 2 and the rest is as it was put.
  EXPECT_EQ(store_->sandboxAccount(seen.username), changed);
}

TEST_P(ServiceStoreTest, AGameKeyIsClaimedOnceAndOnlyForItsUserAndServer) {
  const SandboxGameKey key{QStringLiteral("k1"), QStringLiteral("player01"), QStringLiteral("12")};
  store_->addSandboxGameKey(key);

  // A claim must match in key, user and server. These three each differ in one of them, and they
  // leave the key unused, since the right claim after them still succeeds.
  EXPECT_EQ(store_->claimSandboxGameKey({key.key, QStringLiteral("player02"), key.serverId}),
            GameKeyClaim::Unknown);
  EXPECT_EQ(store_->claimSandboxGameKey({key.key, key.username, QStringLiteral("13")}),
            GameKeyClaim::Unknown);
  EXPECT_EQ(store_->claimSandboxGameKey({QStringLiteral("k2"), key.username, key.serverId}),
            GameKeyClaim::Unknown);
  EXPECT_EQ(store_->claimSandboxGameKey(key), GameKeyClaim::Claimed);
  EXPECT_EQ(store_->claimSandboxGameKey(key), GameKeyClaim::AlreadyUsed);
  // The use is recorded in the database and not in the store object, so a key spent through one
  // store is spent for the others.
  EXPECT_EQ(openAnother()->claimSandboxGameKey(key), GameKeyClaim::AlreadyUsed);
  EXPECT_EQ(store_->sandboxGameKey(key.key), key) << "a used key is still known";
  EXPECT_EQ(store_->sandboxGameKey(QStringLiteral("k2")), std::nullopt);
}

// Finding the key unused and marking it used must be one step in the database. If they were two,
// several of the eight claimers could find it unused and each get it.
TEST_P(ServiceStoreTest, OfClaimsFromManyStoresAtOnceOnlyOneGetsTheKey) {
  const SandboxGameKey key{QStringLiteral("k1"), QStringLiteral("player01"), QStringLiteral("12")};
  store_->addSandboxGameKey(key);
  constexpr int kClaimers = 8;
  std::vector<std::unique_ptr<ServiceStore>> stores;
  for (int index = 0; index < kClaimers; ++index) stores.push_back(openAnother());
  std::vector<GameKeyClaim> claims(kClaimers);
  {
    std::vector<std::jthread> claimers;
    for (int index = 0; index < kClaimers; ++index) {
      claimers.emplace_back(
          [&, index] { claims[index] = stores[index]->claimSandboxGameKey(key); });
    }
  }
  EXPECT_EQ(std::count(claims.begin(), claims.end(), GameKeyClaim::Claimed), 1);
  // The seven others must hear AlreadyUsed and not Unknown: the key is right, it has only been
  // taken.
  EXPECT_EQ(std::count(claims.begin(), claims.end(), GameKeyClaim::AlreadyUsed), kClaimers - 1);
}

TEST_P(ServiceStoreTest, WhatOneStoreWritesTheOthersSeeAndItOutlivesThemAll) {
  const std::unique_ptr<ServiceStore> other = openAnother();
  const QString key = store_->keyForDevice(QStringLiteral("device"));
  store_->addAccount(key, QStringLiteral("an"), 20);
  other->addAccount(key, QStringLiteral("bao"), 20);
  // The writes alternate between the two stores, so what is read back later was put together from
  // both.
  other->saveBossConfig(key, {QStringLiteral("id"), QStringLiteral("name"), {"1", "2"}});
  store_->putServer({QStringLiteral("1"), QStringLiteral("Server"), true});
  other->setValue(ValueTable::Dashboard, QStringLiteral("notice"), QStringLiteral("hi"));
  EXPECT_EQ(other->accounts(key), QStringList({"an", "bao"}));
  EXPECT_EQ(store_->accounts(key), QStringList({"an", "bao"}));

  // Closes the first store; what follows is read through one opened afterwards, which can know the
  // data only from the database.
  store_.reset();
  const std::unique_ptr<ServiceStore> reopened = openAnother();
  EXPECT_EQ(reopened->keyForDevice(QStringLiteral("device")), key);
  EXPECT_EQ(reopened->accounts(key), QStringList({"an", "bao"}));
  EXPECT_EQ(reopened->bossConfigs(key),
            std::vector<BossConfig>({{QStringLiteral("id"), QStringLiteral("name"), {"1", "2"}}}));
  EXPECT_EQ(reopened->servers(),
            std::vector<GameServer>({{QStringLiteral("1"), QStringLiteral("Server"), true}}));
  EXPECT_EQ(reopened->values(ValueTable::Dashboard), NamedValues({{"notice", "hi"}}));
}

TEST_P(ServiceStoreTest, ADatabaseOfANewerSchemaIsRefused) {
  // The fixture's store is closed before the version is changed, so the refusal concerns a store
  // being opened and not one already in use.
  store_.reset();
  database_->setSchemaVersion(99);
  try {
    openAnother();
    FAIL() << "opened";
  } catch (const Error& error) {
    // The catch takes the base type Error, so the kind is checked by its name. The message must
    // also state the version found, here 99.
    EXPECT_EQ(error.typeName(), "StorageError");
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("version 99")))
        << error.what();
  }
}

// Runs every test above once for each kind in kStoreKinds, so a kind added there has to keep the
// same rules.
INSTANTIATE_TEST_SUITE_P(Stores, ServiceStoreTest, testing::ValuesIn(kStoreKinds), StoreKindName);

}  // namespace
}  // namespace vintra::service::test

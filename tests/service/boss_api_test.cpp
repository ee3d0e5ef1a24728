/*
 * Starts a real service on a temporary data folder and drives its boss configurations with
 * enveloped save and remove requests, then reads the list back to see what was kept. The status of
 * a request and the list afterwards are checked apart, so a refusal that still wrote something
 * would show. Configurations belong to a key, and the key comes from the device id of the fake OS
 * services, so changing that id gives a second key on the same service.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "service/running_service.h"
#include "service/service_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// The buffs start as an explicit empty array, so a configuration without buffs is expected as []
// and not as null.
Json Config(const char* id, const QString& name, const QStringList& buffs) {
  Json config{{"id", id}, {"name", name.toStdString()}, {"buffs", Json::array()}};
  for (const QString& buff : buffs) config["buffs"].push_back(buff.toStdString());
  return config;
}

class BossApiTest : public testing::Test {
 protected:
  int save(const QString& key, const char* id, const QString& name, const QStringList& buffs) {
    return PostEnvelopeTo(service_, kSaveBoss, SaveBossEnvelope(key, id, name, buffs)).status;
  }
  int remove(const QString& key, const char* id) {
    return PostEnvelopeTo(service_, kRemoveBoss, RemoveBossEnvelope(key, id)).status;
  }

  // The order of these members matters: the fake OS services must stand before the service starts,
  // and the key is requested from the running service. Destruction runs the other way, so the
  // service goes before its folder.
  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path()};
  QString key_ = KeyOfThisDevice(service_);
};

// Holds letters outside Latin-1, such as U+1EA5, so a lossy text conversion on the way would
// change the name.
const QString kVietnameseName = QStringLiteral("C\u1EA5u h\u00ECnh m\u1EDBi");

TEST_F(BossApiTest, SaveListAndRemoveKeepEachKeysConfigurationsApart) {
  // The fixture already fetched key_ under the former device id, so the change affects only the
  // key fetched next.
  os_->setDeviceId(QStringLiteral("22222222-3333-4444-5555-666666666666"));
  const QString otherKey = KeyOfThisDevice(service_);

  // The repeated 124 is deliberate: buffs are a list, kept in order and with duplicates, not a
  // set.
  EXPECT_EQ(save(key_, "A", kVietnameseName, {"124", "124", "3"}), 200);
  EXPECT_EQ(save(key_, "B", "second", {}), 200);
  EXPECT_EQ(save(otherKey, "A", "other device's A", {"7"}), 200);

  EXPECT_EQ(
      BossList(service_, key_),
      Json::array({Config("A", kVietnameseName, {"124", "124", "3"}), Config("B", "second", {})}));
  EXPECT_EQ(BossList(service_, otherKey), Json::array({Config("A", "other device's A", {"7"})}));

  EXPECT_EQ(remove(key_, "A"), 200);
  EXPECT_EQ(BossList(service_, key_), Json::array({Config("B", "second", {})}));
  EXPECT_EQ(BossList(service_, otherKey), Json::array({Config("A", "other device's A", {"7"})}))
      << "removing one key's A leaves another key's A";
}

TEST_F(BossApiTest, SavingAnIdAgainReplacesItInPlace) {
  save(key_, "first", "one", {"1"});
  save(key_, "second", "two", {"2"});
  // The list below still has "first" ahead of "second"; removing and appending it would swap them.
  save(key_, "first", "one, renamed", {"1", "1"});

  EXPECT_EQ(BossList(service_, key_), Json::array({Config("first", "one, renamed", {"1", "1"}),
                                                   Config("second", "two", {"2"})}));
}

TEST_F(BossApiTest, KeysWithoutConfigurationsListAnEmptyArray) {
  EXPECT_EQ(BossList(service_, key_), Json::array());
  EXPECT_EQ(BossList(service_, QStringLiteral("never issued")), Json::array());
  EXPECT_EQ(BossList(service_, QStringLiteral("save")), Json::array());
}

TEST_F(BossApiTest, RefusedEnvelopesAnswer400AndChangeNothing) {
  save(key_, "kept", "kept", {"1"});

  // The checksum parts are made from the id "kept", so changing only the member afterwards leaves
  // the two in disagreement.
  ServiceEnvelope tampered = SaveBossEnvelope(key_, "kept", "changed", {"2"});
  tampered.members["id"] = "other";
  EXPECT_EQ(PostEnvelopeTo(service_, kSaveBoss, tampered).status, 400);
  ServiceEnvelope buffsNotTexts = SaveBossEnvelope(key_, "kept", "changed", {});
  // One number among the texts refuses the whole save, rather than storing the entry that is a
  // text.
  buffsNotTexts.members["buffs"] = Json::array({124, "124"});
  EXPECT_EQ(PostEnvelopeTo(service_, kSaveBoss, buffsNotTexts).status, 400);
  ServiceEnvelope noName = SaveBossEnvelope(key_, "kept", "changed", {"2"});
  noName.members.erase("name");
  EXPECT_EQ(PostEnvelopeTo(service_, kSaveBoss, noName).status, 400);
  // Listing an unknown key gives an empty array, but saving under one is refused.
  EXPECT_EQ(save(QStringLiteral("0123456789abcdef0123456789abcdef"), "x", "x", {}), 400);
  ServiceEnvelope removeTampered = RemoveBossEnvelope(key_, "kept");
  removeTampered.checksumParts[2] = QStringLiteral("another session");
  EXPECT_EQ(PostEnvelopeTo(service_, kRemoveBoss, removeTampered).status, 400);

  // One look at the end covers all the refusals above, as each aimed at "kept" or would have added
  // an entry.
  EXPECT_EQ(BossList(service_, key_), Json::array({Config("kept", "kept", {"1"})}));
}

TEST_F(BossApiTest, ConfigurationsSurviveARestart) {
  save(key_, "A", kVietnameseName, {"124"});
  // The first service lets go of the folder before the second one opens it.
  service_.stop();

  RunningService restarted(data_.path());
  EXPECT_EQ(KeyOfThisDevice(restarted), key_);
  EXPECT_EQ(BossList(restarted, key_), Json::array({Config("A", kVietnameseName, {"124"})}));
}

}  // namespace
}  // namespace vintra::service::test

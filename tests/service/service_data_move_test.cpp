/*
 * Checks MoveServiceData against a service running in this process. The fixture switches the
 * device id of the fake OS services to get a key for a former id and one for a new id, fills both
 * keys by enveloped posts, then reads the lists back to see what moved. Keys and accounts can only
 * be had while the service runs, so the failure test takes its key before stopping it.
 */
#include "remote/service_data_move.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "support/fake_os_services.h"
#include "support/logged_entries.h"

namespace vintra::service::test {
namespace {

const QString kFormerDeviceId = QStringLiteral("0521274F-11F6-4CBF-81D0-7020C0965C56");
const QString kDeviceId = QStringLiteral("9A0B1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D");

class ServiceDataMoveTest : public testing::Test {
 protected:
  QString keyOf(const QString& deviceId) {
    // The id stays set afterwards, so the device whose key is asked for last is the one this
    // process is when the move runs.
    os_->setDeviceId(deviceId);
    return KeyOfThisDevice(service_);
  }
  void add(const QString& name, const QString& key) {
    ASSERT_EQ(PostEnvelopeTo(service_, envelope_operations::kAddAccount,
                             AccountEnvelope(AccountChange::Add, name, key))
                  .status,
              200);
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path()};
};

TEST_F(ServiceDataMoveTest, TheFormerKeysAccountsAndBossConfigurationsMoveToTheNewKey) {
  const QString formerKey = keyOf(kFormerDeviceId);
  for (const char* name : {"bao", "an"}) add(name, formerKey);
  ASSERT_EQ(
      PostEnvelopeTo(service_, kSaveBoss, SaveBossEnvelope(formerKey, "A", "plan", {"124"})).status,
      200);
  const QString key = keyOf(kDeviceId);
  add("chi", key);

  MoveServiceData(kFormerDeviceId, key);

  // The new key's own account keeps its first place, and the moved ones follow in the order they
  // had: chi, then bao and an.
  EXPECT_EQ(Texts(AccountList(service_, key)), QStringList({"chi", "bao", "an"}));
  EXPECT_EQ(AccountList(service_, formerKey), Json::array());
  EXPECT_EQ(BossList(service_, key),
            Json::array({Json{{"id", "A"}, {"name", "plan"}, {"buffs", Json::array({"124"})}}}));
  EXPECT_EQ(BossList(service_, formerKey), Json::array());
}

TEST_F(ServiceDataMoveTest, AnAccountTheNewKeyCannotTakeStaysWithTheFormerKey) {
  // The limit counts per key: bao fills the former key's list and chi the new one's, so the move
  // finds no place for bao.
  service_.store().setValue(ValueTable::Dashboard, "accountLimit", "1");
  const QString formerKey = keyOf(kFormerDeviceId);
  add("bao", formerKey);
  const QString key = keyOf(kDeviceId);
  add("chi", key);

  MoveServiceData(kFormerDeviceId, key);

  EXPECT_EQ(Texts(AccountList(service_, key)), QStringList({"chi"}));
  EXPECT_EQ(Texts(AccountList(service_, formerKey)), QStringList({"bao"})) << "nothing is lost";
}

TEST_F(ServiceDataMoveTest, AnUnreachableServiceIsLoggedAndRaisesNothing) {
  const QString key = keyOf(kDeviceId);
  service_.stop();

  EXPECT_NO_THROW(MoveServiceData(kFormerDeviceId, key));
  const QStringList entries = LoggedEntries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const QString& entry) {
    return entry.startsWith("The service's data of the former device id stays there: ");
  })) << entries.join(u'\n').toStdString();
}

}  // namespace
}  // namespace vintra::service::test

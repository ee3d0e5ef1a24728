/*
 * Tests the account list of a running service by sending add and remove envelopes and reading the
 * list back. The fixture starts the service on a temporary folder and obtains a key for this
 * device, and nearly all changes go through change(), which pairs each envelope with its matching
 * operation. The list read afterwards, not just the status, decides whether a change took effect.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

class AccountApiTest : public testing::Test {
 protected:
  Answer change(AccountChange kind, const QString& name, const QString& key) {
    const EnvelopeOperation& operation = kind == AccountChange::Add
                                             ? envelope_operations::kAddAccount
                                             : envelope_operations::kRemoveAccount;
    return PostEnvelopeTo(service_, operation, AccountEnvelope(kind, name, key));
  }
  QStringList accounts(const QString& key) { return Texts(AccountList(service_, key)); }

  ScopedOsServices os_;
  QTemporaryDir data_;
  // The order of these members matters: the service needs the folder, and the key comes from the
  // service. In reverse, the service is gone before its folder is removed.
  RunningService service_{data_.path()};
  QString key_ = KeyOfThisDevice(service_);
};

// Adding a name again succeeds but does not move it, so "bao" keeps the first place. Removing a
// name that is not listed succeeds too.
TEST_F(AccountApiTest, ListKeepsTheOrderAccountsWereFirstAdded) {
  for (const char* name : {"bao", "an", "chi", "bao"}) {
    EXPECT_EQ(change(AccountChange::Add, name, key_).status, 200) << name;
  }
  EXPECT_EQ(accounts(key_), QStringList({"bao", "an", "chi"}));

  EXPECT_EQ(change(AccountChange::Remove, "an", key_).status, 200);
  EXPECT_EQ(change(AccountChange::Remove, "never added", key_).status, 200);
  EXPECT_EQ(accounts(key_), QStringList({"bao", "chi"}));

  change(AccountChange::Add, "an", key_);
  EXPECT_EQ(accounts(key_), QStringList({"bao", "chi", "an"})) << "re-added after removal: last";
}

TEST_F(AccountApiTest, AnAddBeyondTheAccountLimitIsRefusedWith409) {
  // Written to the store while the service runs, so the limit has to be read anew and not kept
  // from its start.
  service_.store().setValue(ValueTable::Dashboard, "accountLimit", "2");
  EXPECT_EQ(change(AccountChange::Add, "bao", key_).status, 200);
  EXPECT_EQ(change(AccountChange::Add, "an", key_).status, 200);

  const Answer third = change(AccountChange::Add, "chi", key_);
  EXPECT_EQ(third.status, 409);
  EXPECT_EQ(third.body, R"({"status":"full"})");
  EXPECT_EQ(change(AccountChange::Add, "bao", key_).status, 200) << "a name on the list is no add";
  EXPECT_EQ(accounts(key_), QStringList({"bao", "an"}));

  change(AccountChange::Remove, "an", key_);
  EXPECT_EQ(change(AccountChange::Add, "chi", key_).status, 200) << "a freed place takes a name";
  EXPECT_EQ(accounts(key_), QStringList({"bao", "chi"}));
}

// Adds that arrive together are counted one after the other: however they interleave, the list
// never passes the limit, and every refused add is told so.
TEST_F(AccountApiTest, ConcurrentAddsNeverPassTheAccountLimit) {
  constexpr int kLimit = 3;
  constexpr int kAdds = 24;
  service_.store().setValue(ValueTable::Dashboard, "accountLimit", QString::number(kLimit));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::atomic<int> added = 0;
    std::atomic<int> refused = 0;
    {
      std::vector<std::jthread> adds;
      for (int index = 0; index < kAdds; ++index) {
        // The index is copied because the loop goes on changing it while the threads run.
        // Everything taken by reference outlives the threads.
        adds.emplace_back([&, index] {
          const int status =
              change(AccountChange::Add, QStringLiteral("player%1").arg(index), key_).status;
          // Any status other than 200 counts as refused, so the two counters together always reach
          // the number of adds.
          ++(status == 200 ? added : refused);
        });
      }
    }
    // The threads were joined when their vector left the block above, so no add is still on its
    // way when the list is read.
    const QStringList saved = accounts(key_);
    EXPECT_EQ(saved.size(), kLimit) << saved.join(u' ').toStdString();
    EXPECT_EQ(added, kLimit);
    // With 24 adds and a limit of 3, exactly 21 must be refused.
    EXPECT_EQ(refused, kAdds - kLimit);
    // Empties the list, so the next round again starts with all places free.
    for (const QString& name : saved) change(AccountChange::Remove, name, key_);
  }
}

// These calls return no status, so the list is the only witness. Reading it straight away also
// requires that each request is finished, in the order made, when its call returns.
TEST_F(AccountApiTest, TheLaunchersFireAndForgetCallsReachTheList) {
  TRemoteResourceManager remote;
  remote.SetSession({key_, {}, {}, 20});

  remote.AddAccount(QStringLiteral("ng\u01B0\u1EDDi ch\u01A1i"));
  remote.AddAccount(QStringLiteral("hai"));
  remote.RemoveAccount(QStringLiteral("hai"));

  EXPECT_EQ(accounts(key_), QStringList({QStringLiteral("ng\u01B0\u1EDDi ch\u01A1i")}));
}

TEST_F(AccountApiTest, EachKeySeesOnlyItsOwnAccounts) {
  os_->setDeviceId(QStringLiteral("22222222-3333-4444-5555-666666666666"));
  // The key belongs to the device id, so changing the id first yields a second key from the same
  // service.
  const QString otherKey = KeyOfThisDevice(service_);
  change(AccountChange::Add, "mine", key_);
  change(AccountChange::Add, "theirs", otherKey);

  EXPECT_EQ(accounts(key_), QStringList({"mine"}));
  EXPECT_EQ(accounts(otherKey), QStringList({"theirs"}));
  EXPECT_EQ(accounts(QStringLiteral("no such key")), QStringList());
}

// Each envelope is wrong in one respect: the label in its checksum, a member altered afterwards,
// an unknown key, or the wrong cipher pair. All get the same 400, and the one saved name must
// remain.
TEST_F(AccountApiTest, RefusedChangesAnswer400AndChangeNothing) {
  change(AccountChange::Add, "kept", key_);

  // A remove whose checksum names the add label, and the other way round.
  ServiceEnvelope removeWithAddLabel = AccountEnvelope(AccountChange::Add, "kept", key_);
  EXPECT_EQ(
      PostEnvelopeTo(service_, envelope_operations::kRemoveAccount, removeWithAddLabel).status,
      400);
  ServiceEnvelope addWithRemoveLabel = AccountEnvelope(AccountChange::Remove, "new", key_);
  EXPECT_EQ(PostEnvelopeTo(service_, envelope_operations::kAddAccount, addWithRemoveLabel).status,
            400);
  // A name changed after the checksum was made.
  ServiceEnvelope renamed = AccountEnvelope(AccountChange::Add, "new", key_);
  renamed.members["z_acc"] = "other";
  EXPECT_EQ(PostEnvelopeTo(service_, envelope_operations::kAddAccount, renamed).status, 400);
  // A well-made envelope for a key the service never issued.
  EXPECT_EQ(
      change(AccountChange::Add, "new", QStringLiteral("0123456789abcdef0123456789abcdef")).status,
      400);
  // The setup pair instead of the account pair.
  EXPECT_EQ(PostEnvelopeTo(service_, {"/api/zusername/add", &Settings::setupRequestPair},
                           AccountEnvelope(AccountChange::Add, "new", key_))
                .status,
            400);

  EXPECT_EQ(accounts(key_), QStringList({"kept"}));
  // The refused add must not have created a list for the unknown key either.
  EXPECT_EQ(accounts(QStringLiteral("0123456789abcdef0123456789abcdef")), QStringList());
}

TEST_F(AccountApiTest, ListWithoutAKeyIsRefused) {
  // Leaving the key out is an error, whereas an unknown key simply gets an empty list.
  EXPECT_EQ(Get(service_.url(QStringLiteral("/api/zusername/list"))).status, 400);
}

}  // namespace
}  // namespace vintra::service::test

/*
 * Posts encrypted envelopes to a service running in the test process and checks that a field over
 * its limit is refused with nothing stored, while values exactly at the limits are accepted. Each
 * parameterized case builds a plain text from the device's key, which the shared test body
 * encrypts for the case's operation, posts and follows up by counting table rows. The edge tests
 * post through PostEnvelopeTo() instead: one fills the fields to their limits, the other fills the
 * store to its count of boss configurations. Each test has a data folder of its own, so the counts
 * start from a new database.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "codec/text_cipher.h"
#include "remote/remote_resource_manager.h"
#include "remote/startup_exchange.h"
#include "service/api/request_limits.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "service/storage/sqlite_database.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

QString TextOf(int length) { return QString(length, QLatin1Char('x')); }

// A JSON text nested `depth` arrays deep inside an envelope-like object.
std::string Nested(int depth) {
  // Nested(2) gives {"key":[[]]}. The opening brackets come first, so a parser reaches the full
  // depth before it meets a closing one.
  return R"({"key":)" + std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// Reads the database file directly, past the service. A table name cannot be bound as an SQL
// parameter, so it is joined into the text; callers pass literals.
std::int64_t Rows(const QString& dataFolder, const char* table) {
  SqliteDatabase database(dataFolder + QStringLiteral("/service.sqlite3"));
  SqliteStatement count(database, (std::string("SELECT count(*) FROM ") + table).c_str());
  count.step();
  return count.number(0);
}

// One refused request. The name becomes the test's suffix, and the operation supplies both the
// path and the pair to encrypt with. The plain text is a function because the device's key exists
// only once the fixture's service is running.
struct OverLimitCase {
  const char* name;
  const EnvelopeOperation* operation;
  // The plain text of the request for the device's key.
  std::function<std::string(const QString& key)> plainText;
  const char* message;  // part of the answer
};

class RequestFieldLimitsTest : public testing::TestWithParam<OverLimitCase> {
 protected:
  // Members are built in this order and destroyed in reverse: the folder must exist before the
  // service starts in it and outlast it, and the key is fetched from the running service.
  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path()};
  QString key_ = KeyOfThisDevice(service_);
};

TEST_P(RequestFieldLimitsTest, RequestsOverTheLimitsAreRefusedWith400AndChangeNothing) {
  const OverLimitCase& limit = GetParam();
  // requestPair points to a member function of Settings. The parentheses around the whole .*
  // expression are needed, because a call binds tighter than .* does.
  const QString cipherText = EncryptText(QString::fromStdString(limit.plainText(key_)),
                                         (Settings::instance().*limit.operation->requestPair)());
  const Answer answer =
      Post(service_.url(QLatin1String(limit.operation->path)), cipherText.toLatin1());

  EXPECT_EQ(answer.status, 400);
  EXPECT_TRUE(answer.body.contains(limit.message)) << answer.body.toStdString();
  // Stopping joins the serving thread, so no request can still be writing while the rows are
  // counted.
  service_.stop();
  // The one device is the one whose key the fixture fetched. A stored LongDeviceId setup would
  // make it two.
  EXPECT_EQ(Rows(data_.path(), "devices"), 1);
  EXPECT_EQ(Rows(data_.path(), "accounts"), 0);
  EXPECT_EQ(Rows(data_.path(), "boss_configs"), 0);
}

// One past the limit: 257 characters where the messages name 256. The lambdas below use it without
// a capture because it lives at namespace scope.
const QString kTooLong = TextOf(kLongestEnvelopeText + 1);

std::string SaveBoss(const QString& key, const QString& id, const QString& name,
                     const QStringList& buffs) {
  return SaveBossEnvelope(key, id, name, buffs).plainText();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestFieldLimitsTest,
    testing::Values(
        OverLimitCase{"LongDeviceId", &envelope_operations::kSetup,
                      [](const QString&) {
                        ServiceEnvelope setup = SetupEnvelope();
                        setup.members["deviceId"] = kTooLong.toStdString();
                        // The checksum part changes along with the member, so that the length is
                        // the only thing wrong with this setup.
                        setup.checksumParts[1] = kTooLong;
                        return setup.plainText();
                      },
                      "The text 'deviceId' is longer than 256 characters"},
        OverLimitCase{"LongAccountName", &envelope_operations::kAddAccount,
                      [](const QString& key) {
                        return AccountEnvelope(AccountChange::Add, kTooLong, key).plainText();
                      },
                      "The text 'z_acc' is longer than 256 characters"},
        OverLimitCase{"LongBossName", &kSaveBoss,
                      [](const QString& key) { return SaveBoss(key, "A", kTooLong, {"124"}); },
                      "The text 'name' is longer than 256 characters"},
        OverLimitCase{"LongBossId", &kSaveBoss,
                      [](const QString& key) { return SaveBoss(key, kTooLong, "a", {"124"}); },
                      "The text 'id' is longer than 256 characters"},
        OverLimitCase{"TooManyBuffs", &kSaveBoss,
                      [](const QString& key) {
                        // The list holds 201 equal entries of permitted length, so only their
                        // number is over the limit.
                        return SaveBoss(key, "A", "a", QStringList(kMostBuffs + 1, "124"));
                      },
                      "The list 'buffs' has more than 200 entries"},
        OverLimitCase{"LongBuff", &kSaveBoss,
                      [](const QString& key) {
                        // A short entry goes before the one of 65 characters, so a check of the
                        // first entry alone would not pass this case.
                        return SaveBoss(key, "A", "a", {"124", TextOf(kLongestBuff + 1)});
                      },
                      "The text 'buffs' is longer than 64 characters"},
        OverLimitCase{"NestedTooDeep", &kSaveBoss,
                      [](const QString&) { return Nested(kDeepestEnvelopeJson + 1); },
                      "The envelope nests deeper than 4 levels"},
        // Close to the largest body: refused as soon as the parser passes the limit.
        OverLimitCase{"NestedAMillionDeep", &kSaveBoss,
                      [](const QString&) { return Nested(350 * 1000); },
                      "The envelope nests deeper than 4 levels"}),
    [](const testing::TestParamInfo<OverLimitCase>& param) {
      // GoogleTest takes only letters, digits and underscores here, and each name must be unique
      // within the suite.
      return std::string(param.param.name);
    });

TEST(RequestFieldLimitsEdgeTest, TextsAtTheLimitsAreTaken) {
  ScopedOsServices os;
  QTemporaryDir data;
  RunningService service(data.path());
  const QString key = KeyOfThisDevice(service);
  const QString longest = TextOf(kLongestEnvelopeText);

  EXPECT_EQ(PostEnvelopeTo(service, envelope_operations::kAddAccount,
                           AccountEnvelope(AccountChange::Add, longest, key))
                .status,
            200);
  // Everything is at its limit in one request: id and name of 256 characters and 200 buffs of 64
  // characters each.
  EXPECT_EQ(PostEnvelopeTo(service, kSaveBoss,
                           SaveBossEnvelope(key, longest, longest,
                                            QStringList(kMostBuffs, TextOf(kLongestBuff))))
                .status,
            200);
  // The name must come back whole, which shows that it was not cut to fit.
  EXPECT_EQ(Texts(AccountList(service, key)), QStringList({longest}));
  EXPECT_EQ(BossList(service, key).size(), 1u);
}

TEST(RequestFieldLimitsEdgeTest, ABossConfigurationPastTheCountIsRefusedWith409) {
  ScopedOsServices os;
  QTemporaryDir data;
  RunningService service(data.path());
  const QString key = KeyOfThisDevice(service);
  // Fills the store directly, without a request per entry. The ids run from "0" up to
  // kMostBossConfigs - 1, so the next new id is the first one too many.
  for (int index = 0; index < kMostBossConfigs; ++index) {
    service.store().saveBossConfig(key, {QString::number(index), QStringLiteral("a"), {"124"}});
  }

  const Answer refused =
      PostEnvelopeTo(service, kSaveBoss, SaveBossEnvelope(key, "new", "a", {"124"}));
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body, R"({"status":"full"})");
  // Id "7" was saved by the loop above, so this request adds no entry and passes although the
  // store is full.
  EXPECT_EQ(PostEnvelopeTo(service, kSaveBoss, SaveBossEnvelope(key, "7", "renamed", {"1"})).status,
            200)
      << "a saved id is replaced, not added";
  // The count still equals the limit: the refused entry was not added and the renamed one did not
  // become a second.
  EXPECT_EQ(BossList(service, key).size(), static_cast<std::size_t>(kMostBossConfigs));
}

}  // namespace
}  // namespace vintra::service::test

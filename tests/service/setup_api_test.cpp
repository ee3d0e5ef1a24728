/*
 * Starts a service on a temporary data folder and posts enciphered start-up requests to it: first
 * correct ones, whose answers are checked member by member, then ones spoilt in a single way,
 * which must get a 400 and leave no row behind. The fixture holds the fake operating system
 * services, whose device id decides which key the service gives, and the folder, which is what a
 * restarted service finds again. The running service is a local of each test, so it is gone before
 * the folder is removed.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "codec/text_cipher.h"
#include "remote/startup_exchange.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "service/storage/sqlite_database.h"
#include "support/fake_os_services.h"
#include "support/ui_events.h"

namespace vintra::service::test {
namespace {

// Reads the service's own database file rather than asking the service, so callers let the service
// stop first. A count without a condition yields one row even for an empty table, hence the single
// step and column 0.
std::int64_t DeviceCount(const QString& dataFolder) {
  SqliteDatabase database(dataFolder + QStringLiteral("/service.sqlite3"));
  SqliteStatement count(database, "SELECT count(*) FROM devices");
  count.step();
  return count.number(0);
}

class SetupApiTest : public testing::Test {
 protected:
  ScopedOsServices os_;
  QTemporaryDir data_;
};

TEST_F(SetupApiTest, LauncherStartupRequestGetsSettingsUrlsAndASessionWithAKey) {
  RunningService service(data_.path());

  const Json answer = RequestSetup(service);

  EXPECT_EQ(Lookup<QString>(answer, "settings.CLIENT_V3_VERSION.valueString"), "v3.0.18");
  EXPECT_TRUE(answer["settings"]["DMG_CONF_UI_SCRIPT"]["valueString"].is_string());
  for (const char* url : {"FacebookAdmin", "UserAgent", "Zing_User_Agent"}) {
    EXPECT_TRUE(answer["urls"][url].is_string()) << url;
  }
  const QString key = Lookup<QString>(answer, "session.key");
  // The key is 32 lower-case hex digits, the text of 16 bytes; an upper-case digit fails the
  // match.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch())
      << key.toStdString();
  // JSON tells an empty array from an empty object and both from null, so these three lines check
  // the kind of each member as well as its emptiness.
  EXPECT_EQ(answer["session"]["resources"], Json::array());
  EXPECT_EQ(answer["session"]["ui"], Json::object());
  EXPECT_EQ(answer["session"]["api"], Json::object());
  EXPECT_EQ(Lookup<QString>(answer, "session.dashboard.title"), "Vintra");
  EXPECT_TRUE(answer["session"]["dashboard"]["notice"].is_string());
  EXPECT_EQ(Lookup<std::int32_t>(answer, "session.dashboard.accountLimit"), 20);
}

TEST_F(SetupApiTest, TheLauncherStartupExchangeGoesOnWithTheServiceKey) {
  RunningService service(data_.path());
  TResourceManager resources;
  TRemoteResourceManager remote;

  const StartupOutcome outcome = RunStartupExchange(resources, remote);

  EXPECT_TRUE(std::holds_alternative<StartupGoOn>(outcome));
  // This asks the service for the key a second time and relies on a device keeping the key it was
  // first given, which the next test checks.
  EXPECT_EQ(remote.key(), KeyOfThisDevice(service));
  // The resource update that start-up began still uses the manager.
  EXPECT_TRUE(ProcessEventsUntil([&resources] { return resources.IsLasted.load(); }));
}

TEST_F(SetupApiTest, KeyIsIssuedOncePerDeviceAndSurvivesARestart) {
  QString firstKey;
  QString certificate;
  {
    RunningService service(data_.path());
    firstKey = KeyOfThisDevice(service);
    // Asking twice within one run must find the stored device, not make a new key.
    EXPECT_EQ(KeyOfThisDevice(service), firstKey);
    os_->setDeviceId(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    EXPECT_NE(KeyOfThisDevice(service), firstKey) << "another device, another key";
    // Puts back the id a new fake starts with, so that the restarted service below is asked about
    // the first device again.
    os_->setDeviceId(FakeOsServices().deviceId());
    certificate = service.certificateSha256();
  }

  // The first service ended with its scope, so this one can know the key and the certificate only
  // from what was kept.
  RunningService restarted(data_.path());
  EXPECT_EQ(KeyOfThisDevice(restarted), firstKey);
  EXPECT_EQ(restarted.certificateSha256(), certificate) << "the certificate is kept too";
}

// Each case spoils one thing about an otherwise correct start-up request.
struct BadSetupCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits or underscores.
  const char* name;
  // A function, because the cases are made when gtest registers the suite; the envelope is built
  // only in the test body, when the fixture's fakes are in place.
  std::function<QByteArray()> body;
};

QByteArray Enciphered(const std::string& plainText, const CipherPair& pair) {
  return EncryptText(QString::fromStdString(plainText), pair).toLatin1();
}

// Changes the member but not the checksum parts, so the envelope no longer agrees with its
// checksum unless the caller adjusts the parts too.
ServiceEnvelope WithMember(const char* name, const Json& value) {
  ServiceEnvelope envelope = SetupEnvelope();
  envelope.members[name] = value;
  return envelope;
}

const Settings& Keys() { return Settings::instance(); }

// Takes the folder and the fakes from the plain fixture and adds only the parameter, which TEST_P
// needs.
class BadSetupTest : public SetupApiTest, public testing::WithParamInterface<BadSetupCase> {};

TEST_P(BadSetupTest, IsRefusedWith400AndRegistersNoDevice) {
  {
    RunningService service(data_.path());
    const Answer answer = Post(service.url(QStringLiteral("/api/setup")), GetParam().body());
    EXPECT_EQ(answer.status, 400) << answer.body.toStdString();
  }
  // The status alone would not show a device stored before the refusal; the count does.
  EXPECT_EQ(DeviceCount(data_.path()), 0);
}

// The cases go from the outside in: the body's text, the cipher pair, the JSON, the checksum, then
// the type and presence of members. Apart from the first two, each is properly enciphered, so that
// it gets as far as the check it is meant for.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, BadSetupTest,
    testing::Values(
        BadSetupCase{"NotBase64", [] { return QByteArray("not base64 at all!"); }},
        BadSetupCase{"Empty", [] { return QByteArray(); }},
        BadSetupCase{
            "WrongPair",
            [] { return Enciphered(SetupEnvelope().plainText(), Keys().accountRequestPair()); }},
        BadSetupCase{"NotJson",
                     [] { return Enciphered("{\"deviceId\":", Keys().setupRequestPair()); }},
        BadSetupCase{"NotAnObject",
                     [] { return Enciphered("[\"deviceId\"]", Keys().setupRequestPair()); }},
        BadSetupCase{"WrongChecksum",
                     [] {
                       ServiceEnvelope envelope = SetupEnvelope();
                       envelope.checksumParts[0] += QStringLiteral("x");
                       return Enciphered(envelope.plainText(), Keys().setupRequestPair());
                     }},
        BadSetupCase{"PartsSwapped",
                     [] {
                       ServiceEnvelope envelope = SetupEnvelope();
                       // The same parts in another order must not pass, so the checksum has to
                       // depend on their order.
                       envelope.checksumParts.swapItemsAt(0, 1);
                       return Enciphered(envelope.plainText(), Keys().setupRequestPair());
                     }},
        BadSetupCase{"MemberChangedAfterChecksum",
                     [] {
                       // The checksum parts still hold the original device id.
                       return Enciphered(WithMember("deviceId", "another device").plainText(),
                                         Keys().setupRequestPair());
                     }},
        BadSetupCase{"DeviceIdNotText",
                     [] {
                       ServiceEnvelope envelope = WithMember("deviceId", 42);
                       // Part 1 belongs to the device id. Changing it along with the member keeps
                       // the checksum right, which leaves the number in place of text as the only
                       // reason to refuse.
                       envelope.checksumParts[1] = QStringLiteral("42");
                       return Enciphered(envelope.plainText(), Keys().setupRequestPair());
                     }},
        BadSetupCase{"SessionIdMissing",
                     [] {
                       ServiceEnvelope envelope = SetupEnvelope();
                       envelope.members.erase("sessionId");
                       return Enciphered(envelope.plainText(), Keys().setupRequestPair());
                     }}),
    [](const testing::TestParamInfo<BadSetupCase>& param) { return param.param.name; });

}  // namespace
}  // namespace vintra::service::test

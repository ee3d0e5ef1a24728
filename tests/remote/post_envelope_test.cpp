/*
 * Checks the JSON envelopes the client builds, then how PostEnvelope sends one and what it hands
 * back. The first fixture sets the device id and user name, so a test can spell out the text under
 * the checksum, fields joined by "|", and compare the whole envelope. The second adds a fake
 * service and reads the request it recorded. The expected session id is taken from SessionId, so
 * it has to stay the same while a test runs.
 */
#include "remote/post_envelope.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>

#include "base/session_id.h"
#include "codec/text_cipher.h"
#include "remote/remote_resource_manager.h"
#include "remote/startup_exchange.h"
#include "support/fake_os_services.h"
#include "support/fake_vintra_service.h"

namespace vintra {
namespace {

// The envelopes the client posts to its service: what each kind carries, and how one goes out.

// The checksum worked out apart from the code under test.
std::string Md5Hex(const QString& text) {
  // The digest is taken over the UTF-8 bytes of the text, not over the escaped form that goes into
  // the JSON, and is written in lower-case hex.
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
}

// The device id and user name are set in the constructor, before a test body builds its first
// envelope. The user name has letters outside ASCII, so the setup envelope goes through the
// escaping too.
class ClientEnvelopeTest : public testing::Test {
 protected:
  ClientEnvelopeTest() {
    os_->setDeviceId(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    os_->setUserName(QStringLiteral("B\u00E0 Ngo\u1EA1i"));
  }

  ScopedOsServices os_;
  const QString session_ = SessionId();
};

TEST_F(ClientEnvelopeTest, AccountEnvelopeOfAVietnameseNameIsPureAsciiWithUpperCaseEscapes) {
  const QString name = QStringLiteral("nguy\u1EC5n.v\u0103n/\u00E1nh");
  const ServiceEnvelope envelope = AccountEnvelope(AccountChange::Add, name, "key-1");

  const QString input =
      name + "|key-1|11111111-2222-3333-4444-555555555555|" + session_ + "|ZACC|ADD_ACCOUNT";
  EXPECT_EQ(envelope.checksumInput(), input);
  // Six fields give five bars. The last two, ZACC and ADD_ACCOUNT, are in the checksum text only
  // and do not appear in the JSON.
  EXPECT_EQ(envelope.checksumInput().count(QLatin1Char('|')), 5);
  EXPECT_EQ(envelope.plainText(),
            "{\"checksum\":\"" + Md5Hex(input) +
                "\",\"key\":\"key-1\",\"deviceId\":\"11111111-2222-3333-4444-555555555555\","
                "\"sessionId\":\"" +
                session_.toStdString() + "\",\"z_acc\":\"nguy\\u1EC5n.v\\u0103n\\/\\u00E1nh\"}");
}

TEST_F(ClientEnvelopeTest, SetupEnvelopeCoversUserDeviceAndSession) {
  const ServiceEnvelope envelope = SetupEnvelope();

  const QString input =
      QStringLiteral("B\u00E0 Ngo\u1EA1i|11111111-2222-3333-4444-555555555555|") + session_;
  EXPECT_EQ(envelope.checksumInput(), input);
  EXPECT_EQ(envelope.checksumInput().count(QLatin1Char('|')), 2);
  // The version is sent but is not part of the checksum text, which covers only user, device and
  // session.
  EXPECT_EQ(envelope.plainText(),
            "{\"checksum\":\"" + Md5Hex(input) +
                "\",\"deviceId\":\"11111111-2222-3333-4444-555555555555\","
                "\"deviceUsername\":\"B\\u00E0 Ngo\\u1EA1i\",\"sessionId\":\"" +
                session_.toStdString() + "\",\"version\":\"v3.0.18\"}");
}

TEST_F(ClientEnvelopeTest, SetupChecksumFollowsTheUserAndTheDevice) {
  const std::string first = SetupEnvelope().plainText();
  os_->setUserName("another user");
  const std::string second = SetupEnvelope().plainText();
  os_->setDeviceId("99999999-2222-3333-4444-555555555555");
  const std::string third = SetupEnvelope().plainText();

  // Between two neighbouring envelopes just one input changes, first the user and then the device,
  // so each difference can be put down to that one field.
  const auto checksum = [](const std::string& text) { return ParseJson(text)["checksum"]; };
  EXPECT_NE(checksum(first), checksum(second));
  EXPECT_NE(checksum(second), checksum(third));
}

TEST_F(ClientEnvelopeTest, AddAndRemoveDifferOnlyInTheChecksum) {
  Json added = ParseJson(AccountEnvelope(AccountChange::Add, "player", "k").plainText());
  Json removed = ParseJson(AccountEnvelope(AccountChange::Remove, "player", "k").plainText());

  EXPECT_NE(added["checksum"], removed["checksum"]);
  // With the checksum gone the rest must be equal: the kind of change shows only in the checksum,
  // through the operation name hashed into it.
  added.erase("checksum");
  removed.erase("checksum");
  EXPECT_EQ(added, removed);
}

// The boss bodies as the service reads them: checksum over id, key, session id and device id;
// the keys in their fixed order, with name and buffs only in a save.
TEST_F(ClientEnvelopeTest, TheBossBodiesKeepTheirKeyOrderAndChecksum) {
  const Json config = ParseJson(R"({"buffs":["124",""],"name":"N\u1ea1","id":"ID-1"})");
  const std::string device = "11111111-2222-3333-4444-555555555555";
  // The session id comes before the device id here, the reverse of the account and setup
  // envelopes.
  const std::string checksum = Md5Hex(QStringLiteral("ID-1|k|") + session_ + "|" +
                                      QString::fromStdString(device));
  // Left without its closing brace, so the save can add name and buffs while the removal just
  // closes it.
  const std::string common = R"({"checksum":")" + checksum + R"(","key":"k","deviceId":")" +
                             device + R"(","sessionId":")" + session_.toStdString() +
                             R"(","id":"ID-1")";
  EXPECT_EQ(BossSaveEnvelope(config, "k").plainText(),
            common + R"(,"name":"N\u1EA1","buffs":["124",""]})");
  EXPECT_EQ(BossRemoveEnvelope("ID-1", "k").plainText(), common + "}");
}

// service_ is constructed after the base fixture has set the identity and is destroyed before os_.
class EnvelopePostTest : public ClientEnvelopeTest {
 protected:
  FakeVintraService service_;
};

TEST_F(EnvelopePostTest, PostsOneBase64LineEncipheredUnderTheOperationPair) {
  const ServiceEnvelope envelope = AccountEnvelope(AccountChange::Add, "player", "k");

  const ServiceAnswer answer = PostEnvelope(envelope_operations::kAddAccount, envelope);
  EXPECT_EQ(answer.body, "ok");
  EXPECT_EQ(answer.status, 200);
  EXPECT_TRUE(answer.accepted());

  const std::vector<RecordedRequest> requests = service_.server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/api/zusername/add");
  const auto contentType = requests[0].headers.find("Content-Type");
  ASSERT_NE(contentType, requests[0].headers.end());
  EXPECT_EQ(contentType->second, "text/plain; charset=ISO-8859-1");
  const QString body = QString::fromStdString(requests[0].body);
  // The body may hold only base64 characters, with the padding at the end, so a line break within
  // it would fail the match.
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9+/]+=*$").match(body).hasMatch()) << requests[0].body;
  // Deciphering with the account request pair must give back the exact plain text, which shows
  // both the pair used and that nothing was altered on the way.
  EXPECT_EQ(DecryptText(body, Settings::instance().accountRequestPair()).toStdString(),
            envelope.plainText());
  EXPECT_EQ(service_.envelopes("/api/zusername/add").size(), 1u);
}

TEST_F(EnvelopePostTest, AnErrorStatusBodyIsReturnedLikeAnyAnswer) {
  service_.server().on("POST", "/api/zusername/remove",
                       [](const httplib::Request&, httplib::Response& response) {
                         response.status = 500;
                         response.set_content("<html>down</html>", "text/html");
                       });

  // A 500 does not throw. Its page is returned as the body, so a caller has to ask accepted()
  // before taking the body for a real answer.
  const ServiceAnswer answer = PostEnvelope(
      envelope_operations::kRemoveAccount, AccountEnvelope(AccountChange::Remove, "player", "k"));
  EXPECT_EQ(answer.body, "<html>down</html>");
  EXPECT_EQ(answer.status, 500);
  EXPECT_FALSE(answer.accepted());
}

}  // namespace
}  // namespace vintra

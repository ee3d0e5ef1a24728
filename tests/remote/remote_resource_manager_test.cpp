/*
 * Runs the two account calls of TRemoteResourceManager against a fake service, using the same
 * three tests once for adding and once for removing. Each test reaches its operation through a
 * member pointer, then judges the request the fake service kept, or just that control came back.
 * The fixture gives the manager a session first, because the envelope's key comes from it.
 */
#include "remote/remote_resource_manager.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "base/session_id.h"
#include "support/fake_os_services.h"
#include "support/fake_vintra_service.h"
#include "support/https_test_server.h"

namespace vintra {
namespace {

// Names come out in the order the object iterates, so comparing the result pins the order of the
// members as well as their presence.
std::vector<std::string> MemberNames(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

struct AccountPost {
  const char* name;
  void (TRemoteResourceManager::*operation)(const QString&);
  std::string path;
};

class AccountSyncTest : public testing::TestWithParam<AccountPost> {
 protected:
  AccountSyncTest() {
    ServiceSession session;
    session.key = "session-key";
    remote_.SetSession(session);
  }

  ScopedOsServices os_;
  TRemoteResourceManager remote_;
};

TEST_P(AccountSyncTest, PostsTheAccountEnvelopeToTheService) {
  FakeVintraService service;
  // The name goes out as given: lower-casing it is the login's business.
  const QString name = QStringLiteral("Ng\u01B0\u1EDDi.Ch\u01A1i");

  (remote_.*GetParam().operation)(name);

  // Stops here on a refusal, so that a bad checksum is reported as such and not as a missing
  // envelope.
  ASSERT_EQ(service.refusedCount(), 0) << "the service verified the checksum";
  const std::vector<Json> received = service.envelopes(GetParam().path);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(MemberNames(received[0]),
            (std::vector<std::string>{"checksum", "key", "deviceId", "sessionId", "z_acc"}));
  EXPECT_EQ(received[0]["key"], "session-key");
  EXPECT_EQ(received[0]["deviceId"], os_->deviceId().toStdString());
  EXPECT_EQ(received[0]["sessionId"], SessionId().toStdString());
  EXPECT_EQ(received[0]["z_acc"], name.toStdString());
  // Counts requests on every path, so an extra call to some other address would fail the test too.
  EXPECT_EQ(service.server().requests().size(), 1u);
}

TEST_P(AccountSyncTest, ReturnsNormallyWhenTheServiceIsUnreachable) {
  ProcessValues values = DefaultProcessValues();
  values.ApiBaseUrl = ClosedLoopbackOrigin();
  SetProcessValues(values);

  QElapsedTimer timer;
  timer.start();
  EXPECT_NO_THROW((remote_.*GetParam().operation)("player"));
  // The limit is in milliseconds, so ten seconds.
  EXPECT_LT(timer.elapsed(), 10000) << "a refused connection is not waited out";
  // The address is a process-wide value and must not stay pointed at a closed port for the tests
  // that follow.
  SetProcessValues(DefaultProcessValues());
}

TEST_P(AccountSyncTest, IgnoresARefusal) {
  FakeVintraService service;
  service.server().on("POST", GetParam().path,
                      [](const httplib::Request&, httplib::Response& response) {
                        response.status = 403;
                        response.set_content("expired", "text/plain");
                      });
  EXPECT_NO_THROW((remote_.*GetParam().operation)("player"));
  // Exactly one request: a 403 is neither thrown nor tried again.
  EXPECT_EQ(service.server().requestCount(GetParam().path), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AccountSyncTest,
    testing::Values(AccountPost{"Add", &TRemoteResourceManager::AddAccount, "/api/zusername/add"},
                    AccountPost{"Remove", &TRemoteResourceManager::RemoveAccount,
                                "/api/zusername/remove"}),
    [](const testing::TestParamInfo<AccountPost>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace vintra

/*
 * Drives RunStartupExchange from request to outcome against a fake service and a temporary data
 * folder. A test first shapes the service's answer or the local data file, then run() performs the
 * exchange on a worker thread, and Describe() turns the outcome into one line to compare. After
 * that the tests look at what the exchange left behind in the resource manager, the remote
 * manager, the process-wide values and the files. Work handed to the UI thread happens only when a
 * test processes events, so checks on saved files come after that step.
 */
#include "remote/startup_exchange.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <future>

#include "base/error.h"
#include "base/process_settings.h"
#include "base/session_id.h"
#include "codec/text_cipher.h"
#include "storage/data_file_helpers.h"
#include "storage/data_paths.h"
#include "support/fake_os_services.h"
#include "support/fake_vintra_service.h"
#include "support/file_folder.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

using test::DecipheredFirstLine;
using test::EncipheredLine;
using test::ReadBytes;
using test::WriteBytes;

// Serves both as the id of a foreign machine and, in one test, as a former id of this one.
const QString kOtherDevice = QStringLiteral("FFFFFFFF-0000-1111-2222-333333333333");

// One line per outcome, so that a mismatch prints what actually happened.
std::string Describe(const StartupOutcome& outcome) {
  // The first two alternatives print as a bare word. A failure prints its type, an optional mark
  // and its message, so a refused connection begins "Failure ConnectError unreachable: ". The
  // expected strings in the tables below depend on this exact spelling.
  if (std::holds_alternative<StartupGoOn>(outcome)) return "GoOn";
  if (std::holds_alternative<StartupUpdateRequired>(outcome)) return "UpdateRequired";
  const auto& failure = std::get<StartupFailure>(outcome);
  return "Failure " + failure.typeName + (failure.unreachable ? " unreachable" : "") + ": " +
         failure.message.toStdString();
}

bool Logged(const QString& entry) { return LoggedEntries().contains(entry); }

class StartupExchangeTest : public testing::Test {
 protected:
  // This body runs before any member is destroyed, which is what makes waiting here useful. It
  // also runs after tests whose start-up failed or stopped early, so IsLasted has to become or
  // stay true in those cases as well.
  ~StartupExchangeTest() override {
    // The resource update, the queued save and the log entries still use the manager and the
    // temporary data folder.
    EXPECT_TRUE(ProcessEventsUntil([this] { return resources_.IsLasted.load(); }));
    QCoreApplication::processEvents();
  }

  // On a worker thread, as at start-up.
  StartupOutcome run() {
    // The call to get() blocks the test's own thread until the exchange is done, so events queued
    // for that thread stay pending until a test processes them. It also rethrows an exception that
    // escapes the exchange, which then fails the test.
    return std::async(std::launch::async,
                      [this] { return RunStartupExchange(resources_, remote_); })
        .get();
  }

  // Starts from the complete standard answer, so a test states only how its answer differs. It
  // must be called before run().
  void answerWith(const std::function<void(Json&)>& edit) {
    Json answer = service_.standardAnswer();
    edit(answer);
    service_.setAnswer(answer);
  }

  // Leaves a data file that names the given device, plus one file in the accounts folder. Whether
  // that second file survives tells the tests if the exchange kept or dropped the local accounts.
  void writeDataFileOf(const QString& deviceId) {
    WriteBytes(
        DataFilePath(),
        EncipheredLine(
            QStringLiteral(R"({"deviceID":"%1","version":"1","accounts":{}})").arg(deviceId)));
    // The folder has to exist before a file can be written into it; mkpath also creates missing
    // parents.
    QDir().mkpath(AccountsFolder());
    WriteBytes(AccountsFolder() + "/6e616d65.vt", "account");
  }

  ScopedOsServices os_;  // first: the manager reads the device id when it is made
  // Members are destroyed in reverse order, so the service and the OS services outlive both
  // managers that use them.
  FakeVintraService service_;
  TResourceManager resources_;
  TRemoteResourceManager remote_;
};

// Follows one successful start-up through all its effects: the request sent, the settings and
// agents taken over, the session stored, the local data loaded and the resource file fetched.
TEST_F(StartupExchangeTest, GoesOnWithSettingsAgentsAndTheServiceSessionInPlace) {
  // Letters outside ASCII show that the user name reaches the service intact as UTF-8.
  os_->setUserName(QStringLiteral("ng\u01B0\u1EDDi d\u00F9ng"));
  const Json answer = service_.standardAnswer();

  ASSERT_EQ(Describe(run()), "GoOn");

  EXPECT_EQ(service_.refusedCount(), 0) << "the service verified the checksum";
  const std::vector<Json> received = service_.envelopes("/api/setup");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["deviceId"], os_->deviceId().toStdString());
  EXPECT_EQ(received[0]["deviceUsername"], os_->userName().toStdString());
  EXPECT_EQ(received[0]["sessionId"], SessionId().toStdString());
  // The literal is the client's own version, so it has to move together with the table of version
  // cases when that version changes.
  EXPECT_EQ(received[0]["version"], "v3.0.18");

  EXPECT_EQ(resources_.GetConfig("SysConf", nullptr), answer["settings"]);
  EXPECT_EQ(AdminContactUrl(), FakeVintraService::kAdminContactUrl);
  EXPECT_EQ(HttpUserAgent(), FakeVintraService::kUserAgent);
  EXPECT_EQ(ZingUserAgent(), FakeVintraService::kZingUserAgent);
  // The answer brings new agents and a contact address, but the base address must still be the one
  // the exchange was sent to.
  EXPECT_EQ(ApiBaseUrl(), service_.server().origin());

  // Compares the whole session at once, so a swapped or dropped text shows up as well as a wrong
  // key.
  EXPECT_EQ(remote_.Session(),
            (ServiceSession{FakeVintraService::kKey, QStringLiteral("Trang ch\u1EE7"),
                            QStringLiteral("B\u1EA3o tr\u00EC 22h"), 20}));
  EXPECT_EQ(resources_.Resources(), answer["session"]["resources"]);
  EXPECT_EQ(resources_.UIConfig(), answer["session"]["ui"]);
  EXPECT_EQ(resources_.ApiConfig(), answer["session"]["api"]);
  // The version test expects this same entry to be missing when start-up ends at the update
  // prompt, so its text is matched in two places.
  EXPECT_TRUE(Logged("csdscsdc"));
  EXPECT_EQ(resources_.ToolConfig()->DeviceID(), os_->deviceId());

  // The outcome comes back without waiting for the resource download. Reading the file before the
  // flag is set could find it missing or incomplete.
  ASSERT_TRUE(ProcessEventsUntil([this] { return resources_.IsLasted.load(); }));
  EXPECT_EQ(ReadBytes(VintraFolder() + "/" + FakeVintraService::kResourceName),
            FakeVintraService::kResourceBody);
}

struct VersionCase {
  const char* name;
  const char* newestVersion;
  const char* outcome;
};

class StartupVersionRuleTest : public StartupExchangeTest,
                               public testing::WithParamInterface<VersionCase> {};

// The newest version named by the service is compared as text, character by character. With
// v3.0.18 as this client, v3.0.18 and v3.0.17 go on, while a capital V, a blank at either end, an
// empty text, or a version one step newer or two steps older asks for an update.
TEST_P(StartupVersionRuleTest, AcceptsOnlyThisVersionAndThePreviousOneExactly) {
  answerWith([](Json& answer) {
    answer["settings"]["CLIENT_V3_VERSION"]["valueString"] = GetParam().newestVersion;
  });

  ASSERT_EQ(Describe(run()), GetParam().outcome);

  if (std::string(GetParam().outcome) == "GoOn") {
    EXPECT_EQ(remote_.key(), FakeVintraService::kKey);
  } else {
    // The update prompt ends start-up: no session, no local data, no downloads.
    EXPECT_EQ(remote_.key(), "");
    // Null, not an empty array: the resources were never handed to the manager.
    EXPECT_TRUE(resources_.Resources().is_null());
    EXPECT_FALSE(Logged("csdscsdc"));
    EXPECT_FALSE(QFileInfo::exists(VintraFolder() + "/" + FakeVintraService::kResourceName));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, StartupVersionRuleTest,
                         testing::Values(VersionCase{"This", "v3.0.18", "GoOn"},
                                         VersionCase{"Previous", "v3.0.17", "GoOn"},
                                         VersionCase{"CapitalV", "V3.0.17", "UpdateRequired"},
                                         VersionCase{"TrailingBlank", "v3.0.17 ", "UpdateRequired"},
                                         VersionCase{"LeadingBlank", " v3.0.18", "UpdateRequired"},
                                         VersionCase{"Newer", "v3.0.19", "UpdateRequired"},
                                         VersionCase{"Older", "v3.0.16", "UpdateRequired"},
                                         VersionCase{"Empty", "", "UpdateRequired"}),
                         [](const testing::TestParamInfo<VersionCase>& testCase) {
                           return testCase.param.name;
                         });

// The edit is applied to a copy of the standard answer, and the outcome is the full line that
// Describe() must give.
struct AnswerCase {
  const char* name;
  std::function<void(Json&)> edit;
  std::string outcome;
};

class StartupAnswerTest : public StartupExchangeTest,
                          public testing::WithParamInterface<AnswerCase> {};

TEST_P(StartupAnswerTest, ReportsTheOutcomeTheAnswerCallsFor) {
  answerWith(GetParam().edit);
  EXPECT_EQ(Describe(run()), GetParam().outcome);
}

// Missing parts are not all treated alike. Without a client version the outcome is an update
// prompt, but a version that is a number is a failure. A urls member that is absent or not an
// object is passed over, yet one that is an object must be complete. Session members are required,
// and the message names the full path of the first one not found.
INSTANTIATE_TEST_SUITE_P(
    Answers, StartupAnswerTest,
    testing::Values(
        AnswerCase{"NoClientVersion", [](Json& a) { a["settings"].erase("CLIENT_V3_VERSION"); },
                   "UpdateRequired"},
        AnswerCase{"VersionNotAText",
                   [](Json& a) { a["settings"]["CLIENT_V3_VERSION"]["valueString"] = 3018; },
                   "Failure JsonLookupError: The value of "
                   "'SysConf/CLIENT_V3_VERSION/valueString' is not a text"},
        AnswerCase{"NoSettings", [](Json& a) { a.erase("settings"); },
                   "Failure JsonLookupError: Value 'settings' not found"},
        AnswerCase{"NoUrls", [](Json& a) { a.erase("urls"); }, "GoOn"},
        AnswerCase{"UrlsNotAnObject", [](Json& a) { a["urls"] = "none"; }, "GoOn"},
        AnswerCase{"UrlsWithoutZingUserAgent", [](Json& a) { a["urls"].erase("Zing_User_Agent"); },
                   "Failure JsonLookupError: Value 'urls.Zing_User_Agent' not found"},
        AnswerCase{"NoSession", [](Json& a) { a.erase("session"); },
                   "Failure JsonLookupError: Value 'session.key' not found"},
        AnswerCase{"SessionNotAnObject", [](Json& a) { a["session"] = Json::array(); },
                   "Failure JsonLookupError: Value 'session.key' not found"},
        AnswerCase{"NoResources", [](Json& a) { a["session"].erase("resources"); },
                   "Failure JsonLookupError: Value 'session.resources' not found"},
        AnswerCase{"ResourcesNotAnArray",
                   [](Json& a) { a["session"]["resources"] = Json::object(); },
                   "Failure JsonLookupError: Conversion from object to array is not supported"},
        AnswerCase{"NoDashboard", [](Json& a) { a["session"].erase("dashboard"); },
                   "Failure JsonLookupError: Value 'session.dashboard.title' not found"},
        AnswerCase{"AccountLimitNotANumber",
                   [](Json& a) { a["session"]["dashboard"]["accountLimit"] = "many"; },
                   "Failure JsonLookupError: Conversion from string to integer is not supported"},
        // The whole answer is read before the version rule: a malformed one is never mistaken
        // for an old client.
        AnswerCase{"OldVersionAndNoSession",
                   [](Json& a) {
                     // This version alone would give UpdateRequired; together with the missing
                     // session it shows which of the two checks comes first.
                     a["settings"]["CLIENT_V3_VERSION"]["valueString"] = "v2.0.0";
                     a.erase("session");
                   },
                   "Failure JsonLookupError: Value 'session.key' not found"}),
    [](const testing::TestParamInfo<AnswerCase>& testCase) { return testCase.param.name; });

TEST_F(StartupExchangeTest, WithoutUrlsTheDefaultAddressesAndAgentsStay) {
  answerWith([](Json& answer) { answer.erase("urls"); });
  // Taken after the fixture has pointed the process at the fake service and before the exchange,
  // so any change found later was made by the exchange.
  const ProcessValues before = CurrentProcessValues();

  ASSERT_EQ(Describe(run()), "GoOn");

  EXPECT_EQ(AdminContactUrl(), before.AdminContactUrl);
  EXPECT_EQ(HttpUserAgent(), before.HttpUserAgent);
  EXPECT_EQ(ZingUserAgent(), before.ZingUserAgent);
}

// Here only the start of the outcome line is fixed, because the rest of the message may come from
// a library and can vary.
struct ExchangeFailureCase {
  const char* name;
  std::function<void(FakeVintraService&)> breakService;
  std::string outcomePrefix;
};

class StartupExchangeFailureTest : public StartupExchangeTest,
                                   public testing::WithParamInterface<ExchangeFailureCase> {};

TEST_P(StartupExchangeFailureTest, ReportsTheErrorTypeAndMessage) {
  GetParam().breakService(service_);

  const std::string outcome = Describe(run());

  // If the outcome is shorter than the prefix, substr returns what there is, and the comparison
  // fails without throwing.
  EXPECT_EQ(outcome.substr(0, GetParam().outcomePrefix.size()), GetParam().outcomePrefix)
      << outcome;
  EXPECT_GT(outcome.size(), GetParam().outcomePrefix.size()) << "the message says what went wrong";
  // No session may be set when the exchange fails at any of these stages.
  EXPECT_EQ(remote_.key(), "");
}

// Each case breaks a later stage than the one before or the same stage in another way: connecting,
// deciphering, then parsing. Only the refused connection carries the unreachable mark. The error
// page counts as a CryptoError because its HTML body cannot be deciphered; the status 500 does not
// appear as an error type of its own.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartupExchangeFailureTest,
    testing::Values(ExchangeFailureCase{"Unreachable",
                                        [](FakeVintraService&) {
                                          // Copies the current values and changes one, so the
                                          // other addresses and agents stay as the fixture left
                                          // them.
                                          ProcessValues values = CurrentProcessValues();
                                          values.ApiBaseUrl = ClosedLoopbackOrigin();
                                          SetProcessValues(values);
                                        },
                                        "Failure ConnectError unreachable: "},
                    ExchangeFailureCase{
                        "ErrorPage",
                        [](FakeVintraService& service) {
                          service.server().on(
                              "POST", "/api/setup",
                              [](const httplib::Request&, httplib::Response& response) {
                                response.status = 500;
                                response.set_content("<html>Internal error</html>", "text/html");
                              });
                        },
                        "Failure CryptoError: "},
                    ExchangeFailureCase{"Garbage",
                                        [](FakeVintraService& service) {
                                          service.setRawAnswer("not an enciphered answer");
                                        },
                                        "Failure CryptoError: "},
                    ExchangeFailureCase{"NotJson",
                                        [](FakeVintraService& service) {
                                          // Enciphered with the pair the client uses for the
                                          // answer, so deciphering succeeds and the failure comes
                                          // from the JSON parser.
                                          service.setRawAnswer(
                                              EncryptText("settings = none",
                                                          Settings::instance().setupAnswerPair())
                                                  .toStdString());
                                        },
                                        "Failure JsonParseError: "}),
    [](const testing::TestParamInfo<ExchangeFailureCase>& testCase) {
      return testCase.param.name;
    });

// No former id is set here, so the file counts as foreign: its accounts are dropped and this
// device's id takes the place of the old one.
TEST_F(StartupExchangeTest, ADataFileOfAnotherDeviceIsResetAndSaved) {
  writeDataFileOf(kOtherDevice);

  ASSERT_EQ(Describe(run()), "GoOn");

  EXPECT_EQ(resources_.ToolConfig()->DeviceID(), os_->deviceId());
  // Checked before pending events are processed, so the folder must already be gone when the
  // outcome is returned.
  EXPECT_FALSE(QFileInfo::exists(AccountsFolder()));
  // The save was handed to the UI thread before the outcome came back.
  QCoreApplication::processEvents();
  EXPECT_EQ(ParseJson(DecipheredFirstLine(DataFilePath()).toStdString())["deviceID"],
            os_->deviceId().toStdString());
}

// Earlier versions named this machine otherwise; their data stays this machine's.
TEST_F(StartupExchangeTest, ADataFileOfThisMachinesFormerDeviceIdKeepsItsAccountsAndTakesTheNewId) {
  // The matching id stands second, so looking only at the first former id would not be enough.
  os_->setFormerDeviceIds({QStringLiteral("11111111-2222-4333-8444-555555555555"), kOtherDevice});
  writeDataFileOf(kOtherDevice);

  ASSERT_EQ(Describe(run()), "GoOn");

  EXPECT_EQ(resources_.ToolConfig()->DeviceID(), os_->deviceId());
  // The account file stays although the id in the data file changes: a former id leads to a
  // rename, not a reset.
  EXPECT_TRUE(QFileInfo::exists(AccountsFolder() + "/6e616d65.vt"));
  QCoreApplication::processEvents();
  EXPECT_EQ(ParseJson(DecipheredFirstLine(DataFilePath()).toStdString())["deviceID"],
            os_->deviceId().toStdString());
}

TEST_F(StartupExchangeTest, ADataFileOfThisDeviceIsKept) {
  writeDataFileOf(os_->deviceId());
  const QByteArray before = ReadBytes(DataFilePath());

  ASSERT_EQ(Describe(run()), "GoOn");

  EXPECT_TRUE(QFileInfo::exists(AccountsFolder() + "/6e616d65.vt"));
  QCoreApplication::processEvents();
  // Compared after pending events have run, so a late save that altered the file would be noticed.
  EXPECT_EQ(ReadBytes(DataFilePath()), before);
}

// Operating-system services whose data folder cannot be found.
class NoDataFolderOsServices : public FakeOsServices {
 public:
  QString dataFolder() const override { throw FileError("no data folder"); }
};

// The fixture has already made the resource manager with working services, so the missing folder
// is first met inside the exchange. The FileError must come back as an outcome and not escape the
// worker thread.
TEST_F(StartupExchangeTest, ALoadErrorIsAFailure) {
  std::unique_ptr<OsServices> previous =
      installOsServices(std::make_unique<NoDataFolderOsServices>());
  const StartupOutcome outcome = run();
  // Puts the fixture's services back before any expectation, since the fixture's destructor still
  // needs them.
  installOsServices(std::move(previous));

  EXPECT_EQ(Describe(outcome), "Failure FileError: no data folder");
  EXPECT_EQ(remote_.key(), "");
}

}  // namespace
}  // namespace vintra

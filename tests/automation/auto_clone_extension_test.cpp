/*
 * Plays whole unattended runs of TAutoCloneExtension against fake publisher hosts and recorded
 * windows. A test hands over a list of accounts, waits until a game window has been opened, then
 * acts as the game by calling that window's result handlers, which moves the run to a retry, the
 * next account or the end. Scripts, opened games and closed games land in one ordered list of
 * texts, so a comparison with calls() checks the order as well as the content. The runner's steps
 * need the event loop, so each report must be preceded by a wait for its window.
 */
#include "automation/auto_clone_extension.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include "automation/clone_page_scripts.h"
#include "login/login_fixture.h"
#include "login/zing_api_result.h"
#include "storage/account_config.h"
#include "storage/tool_config.h"
#include "support/logged_entries.h"
#include "support/recording_auto_play_windows.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// The key is the "key" parameter of the url, and comes back as K-7 in each Game() text.
constexpr char kGameKeyAnswer[] = R"({"ret":1,"url":"https://id.example/play?key=K-7"})";

QString Progress(const char* name, const char* server, int attempt) {
  return QStringLiteral("script: autoProgress(\"%1\", \"%2\", %3);").arg(name, server).arg(attempt);
}
QString Result(const char* name, const char* server, bool success) {
  return QStringLiteral("script: logResult(\"%1\", \"%2\", %3);")
      .arg(name, server, success ? "true" : "false");
}
QString Message(const QString& text) { return QStringLiteral("script: ") + AutoMessageScript(text); }
QString Game(const char* name, const char* server) {
  return QStringLiteral("OpenAutoGame() %1@%2 key K-7 auto 1").arg(name, server);
}
const QString kFinished = QStringLiteral("script: autoFinished();");
// The runner closes the window it opened, by its number, whatever window is current.
QString Close(int game) { return QStringLiteral("CloseAutoGame(%1)").arg(game); }

// The runner with publisher hosts that hand out the key K-7, recorded windows, and results told
// without the real wait.
class AutoCloneExtensionTest : public LoginFixture {
 protected:
  AutoCloneExtensionTest() { hosts_.answerGameKey(kGameKeyAnswer); }

  // Gives the account a cookie in the process-wide configuration, which makes it one with a saved
  // login; an account without this is skipped.
  static void SaveLogin(const QString& name) {
    TResourceManager::Instance().ToolConfig()->GetAccount(name)->SetCookies(
        {QStringLiteral("zsid=") + name});
  }
  // Hands the list over from a thread of its own, as the script bridge does.
  void start(const QString& list) {
    // Joining at once means the list outlives its use by the thread, and the bridge thread is gone
    // before the test runs any events.
    std::thread bridge([&] { runner_.autoClone(list); });
    bridge.join();
  }
  // Runs tasks and UI steps until `count` game windows have been opened.
  bool gamesOpened(std::size_t count) {
    return ProcessEventsUntil([&] { return windows_.games().size() >= count; });
  }
  // Nothing here clears the recorded calls, so after one finished run this is true at once. A
  // second run on the same windows has to be awaited with gamesOpened.
  bool finished() {
    return ProcessEventsUntil([&] { return windows_.calls().contains(kFinished); });
  }
  // Reports for the newest window, so gamesOpened must have succeeded first.
  void reportSuccess() { windows_.games().back().onSuccess(0); }
  void reportFailure(std::int32_t code) { windows_.games().back().onFailed(code); }

  // Declared before the runner, which is constructed with it and must be destroyed first.
  RecordingAutoPlayWindows windows_;
  TAutoCloneExtension runner_{windows_, std::chrono::milliseconds::zero()};
};

TEST_F(AutoCloneExtensionTest, AnEmptyListEndsAtOnceWithTheNotice) {
  start(QStringLiteral("[]"));
  ASSERT_TRUE(finished());
  // The closing script is the only call: no progress, no game and no result.
  EXPECT_EQ(windows_.calls(), QStringList{kFinished});
  ASSERT_EQ(boxes_->shown().size(), 1u);
  EXPECT_EQ(boxes_->shown().front(), (ShownBox{"information", "Auto hoàn tất",
                                               windows_.LauncherCaption(), BoxOwner::Launcher}));
}

TEST_F(AutoCloneExtensionTest, AccountsPlayInTurnWithRetriesWithinEachAccountsBudget) {
  SaveLogin("ok");
  SaveLogin("retried");
  SaveLogin("lost");
  SaveLogin("next");
  // The server of "retried" is a number and the others are strings; both kinds are expected as
  // plain text, 3 becoming "3".
  start(QStringLiteral(R"([{"username":"ok","server":"1"},{"username":"unsaved","server":"2"},)"
                       R"({"username":"retried","server":3},{"username":"lost","server":"4"},)"
                       R"({"username":"next","server":"5"}])"));
  ASSERT_TRUE(gamesOpened(1));
  reportSuccess();
  ASSERT_TRUE(gamesOpened(2));  // unsaved is skipped without a game
  reportFailure(1);
  ASSERT_TRUE(gamesOpened(3));
  reportSuccess();
  ASSERT_TRUE(gamesOpened(4));
  // Windows 4 to 7 are the four attempts at "lost": each of these three failures opens the next
  // window.
  for (std::size_t game = 5; game <= 7; ++game) {
    reportFailure(1);
    ASSERT_TRUE(gamesOpened(game));
  }
  reportFailure(1);  // the fourth failure gives "lost" up
  ASSERT_TRUE(gamesOpened(8));
  reportFailure(1);  // "next" has its own budget: retried
  ASSERT_TRUE(gamesOpened(9));
  reportSuccess();
  ASSERT_TRUE(finished());

  // The order around Close differs by result. A success is told to the page before its window
  // closes; a failure closes the window first, and only the last one is followed by a result. The
  // skipped account has a message and a result but no progress line and no window.
  const QStringList expected = {
      Progress("ok", "1", 1), Game("ok", "1"), Result("ok", "1", true), Close(1),
      Message("unsaved: chưa có đăng nhập đã lưu, hãy đăng nhập lại tài khoản này."),
      Result("unsaved", "2", false),
      Progress("retried", "3", 1), Game("retried", "3"), Close(2),
      Progress("retried", "3", 2), Game("retried", "3"), Result("retried", "3", true), Close(3),
      Progress("lost", "4", 1), Game("lost", "4"), Close(4),
      Progress("lost", "4", 2), Game("lost", "4"), Close(5),
      Progress("lost", "4", 3), Game("lost", "4"), Close(6),
      Progress("lost", "4", 4), Game("lost", "4"), Close(7), Result("lost", "4", false),
      Progress("next", "5", 1), Game("next", "5"), Close(8),
      Progress("next", "5", 2), Game("next", "5"), Result("next", "5", true), Close(9),
      kFinished};
  EXPECT_EQ(windows_.calls(), expected);
  // The windows heard that the run went on from its start to its end, and only that.
  EXPECT_EQ(windows_.runGoing(), (std::vector<bool>{true, false}));
  EXPECT_EQ(autoRunning.load(), 0);
  EXPECT_EQ(boxes_->texts(), QStringList{"Auto hoàn tất"});
}

TEST_F(AutoCloneExtensionTest, FailureCodesAddUpAndOddCodesStillCount) {
  // An account is given up when its codes add up to 4: {1, 2, 1} reaches 3 after two games, so a
  // third is played. The largest 32-bit value ends it after one game instead of wrapping round,
  // and -5 needs four games, so a negative code uses up the budget like a 1 and never refills it.
  const struct {
    std::vector<std::int32_t> codes;
    std::size_t games;
  } cases[] = {
      {{4}, 1},
      {{2, 2}, 2},
      {{1, 2, 1}, 3},
      {{0x7fffffff}, 1},
      {{-5, -5, -5, -5}, 4},
  };
  SaveLogin("acc");
  for (const auto& test : cases) {
    RecordingAutoPlayWindows windows;
    TAutoCloneExtension runner(windows, std::chrono::milliseconds::zero());
    // Calls run directly with parsed JSON on the test's own thread, without the bridge that
    // start() imitates.
    runner.run(Json::parse(R"([{"username":"acc","server":"1"}])"));
    for (std::size_t game = 1; game <= test.codes.size(); ++game) {
      // Asks for the exact count, so a window opened too early fails the wait.
      ASSERT_TRUE(ProcessEventsUntil([&] { return windows.games().size() == game; }));
      windows.games().back().onFailed(test.codes[game - 1]);
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return windows.calls().contains(kFinished); }));
    EXPECT_EQ(windows.games().size(), test.games) << test.codes.size();
    // scripts() holds the texts without their "script: " prefix, which mid(8) cuts from the
    // expected one. A single result is told however many games the account took.
    EXPECT_EQ(windows.scripts().filter(QStringLiteral("logResult")),
              QStringList{Result("acc", "1", false).mid(8)});
  }
}

// A game window that cannot read its movie would wait for ever: it is a failure of the account,
// retried within the budget like a reported one.
TEST_F(AutoCloneExtensionTest, AGameThatCannotReadItsMovieCountsAsAFailureOfTheAccount) {
  SaveLogin("a");
  start(QStringLiteral(R"([{"username":"a","server":"1"}])"));
  // A movie failure carries no code and weighs as much as code 1: four of them use up the budget.
  for (std::size_t game = 1; game <= 4; ++game) {
    ASSERT_TRUE(gamesOpened(game));
    windows_.games().back().onMovieFailed();
  }
  ASSERT_TRUE(finished());
  EXPECT_EQ(windows_.games().size(), 4u);
  EXPECT_EQ(windows_.scripts().filter(QStringLiteral("logResult")),
            QStringList{Result("a", "1", false).mid(8)});
}

TEST_F(AutoCloneExtensionTest, OnlyTheFirstResultOfAWindowCounts) {
  SaveLogin("a");
  SaveLogin("b");
  start(QStringLiteral(R"([{"username":"a","server":"1"},{"username":"b","server":"1"}])"));
  ASSERT_TRUE(gamesOpened(1));
  // A copy, so that the first window's handlers stay usable however games() changes when the
  // second one opens.
  const AutoResultHandlers first = windows_.games().front();
  first.onSuccess(0);
  first.onFailed(3);
  first.onSuccess(0);
  ASSERT_TRUE(gamesOpened(2));
  first.onSuccess(0);  // a closed window's late result
  reportSuccess();
  ASSERT_TRUE(finished());
  // Had the late success been taken for "b", that account would have been decided before its own
  // game reported; each account has exactly one result.
  EXPECT_EQ(windows_.scripts().filter(QStringLiteral("logResult")),
            (QStringList{Result("a", "1", true).mid(8), Result("b", "1", true).mid(8)}));
}

TEST_F(AutoCloneExtensionTest, ASecondListWhileARunIsInProgressIsRefusedAndTheRunGoesOn) {
  SaveLogin("a");
  start(QStringLiteral(R"([{"username":"a","server":"1"}])"));
  ASSERT_TRUE(gamesOpened(1));
  start(QStringLiteral(R"([{"username":"b","server":"2"}])"));
  const QString refusal =
      Message("Đang chạy tự động: hãy chờ lượt chạy này xong rồi bắt đầu lại.");
  // The refusal must be seen before the first game ends; otherwise the second list might meet a
  // finished run and be accepted.
  ASSERT_TRUE(ProcessEventsUntil([&] { return windows_.calls().contains(refusal); }));
  reportSuccess();
  ASSERT_TRUE(finished());
  EXPECT_EQ(windows_.games().size(), 1u);
  EXPECT_EQ(windows_.scripts().filter(QStringLiteral("logResult")),
            QStringList{Result("a", "1", true).mid(8)});

  // Once it is over, a new run starts.
  start(QStringLiteral(R"([{"username":"a","server":"2"}])"));
  // The count includes the first run's window, so the new run's game is the second.
  ASSERT_TRUE(gamesOpened(2));
}

TEST_F(AutoCloneExtensionTest, AGameClosedBeforeItsResultEndsTheRun) {
  SaveLogin("a");
  SaveLogin("b");
  start(QStringLiteral(R"([{"username":"a","server":"1"},{"username":"b","server":"1"}])"));
  ASSERT_TRUE(gamesOpened(1));
  windows_.games().back().onClosed();
  reportSuccess();  // too late: the run is over
  // The condition is never true, so this just runs events for 50 ms, giving a wrong retry or a
  // game for "b" time to show up.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  // There is no Close(1), as the window is already gone, and no second attempt although the budget
  // had room for one.
  EXPECT_EQ(windows_.calls(),
            (QStringList{Progress("a", "1", 1), Game("a", "1"),
                         Message("a: cửa sổ game đã bị đóng trước khi có kết quả, đã dừng chạy "
                                 "tự động."),
                         Result("a", "1", false), kFinished}));
  EXPECT_EQ(windows_.runGoing(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(boxes_->shown().empty());

  start(QStringLiteral(R"([{"username":"b","server":"1"}])"));
  ASSERT_TRUE(gamesOpened(2));
}

TEST_F(AutoCloneExtensionTest, AListThatIsNotAnArrayOfObjectsStartsNothing) {
  // The third text is a JSON string that merely looks like an array. The last list begins with a
  // valid entry, which shows that the whole list is checked before its first account is touched.
  for (const char* list : {"not json", "{}", "\"[]\"", "[1]", R"([{"username":"a"},"b"])"}) {
    RecordingAutoPlayWindows windows;
    TAutoCloneExtension runner(windows);
    runner.autoClone(QString::fromUtf8(list));
    ProcessEventsUntil([&] { return !windows.calls().isEmpty(); });
    // A refused list is not a run, so not even the closing script is sent.
    EXPECT_EQ(windows.calls(),
              QStringList{Message("Danh sách tài khoản không hợp lệ, chưa chạy tài khoản nào.")})
        << list;
  }
  EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(AutoCloneExtensionTest, AGameKeyRefusedSkipsTheAccountWithItsReasonOnThePage) {
  // The last answer has the same ret as kGameKeyAnswer but no url to take a key from, so it counts
  // as unreadable rather than refused.
  const struct {
    const char* answer;
    QString message;
  } cases[] = {
      {R"({"ret":-3})", "a: đăng nhập đã hết hạn, hãy đăng nhập lại tài khoản này."},
      {R"({"ret":9})", "a: " + ZingResultMessage(TZingAPIResult::Maintainance)},
      {R"({"ret":1})", "a: không đọc được trả lời của máy chủ game."},
  };
  SaveLogin("a");
  for (const auto& test : cases) {
    hosts_.answerGameKey(test.answer);
    RecordingAutoPlayWindows windows;
    TAutoCloneExtension runner(windows);
    runner.run(Json::parse(R"([{"username":"a","server":"1"}])"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return windows.calls().contains(kFinished); }));
    // Without a key there is no progress line, no window and no retry: the account fails at once.
    EXPECT_EQ(windows.calls(),
              (QStringList{Message(test.message), Result("a", "1", false), kFinished}))
        << test.answer;
  }
  // No account's trouble stops the run with a box; only the end is announced.
  EXPECT_EQ(boxes_->texts(), QStringList(3, QStringLiteral("Auto hoàn tất")));
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Err01: JsonLookupError")).size(), 1);
}

}  // namespace
}  // namespace vintra

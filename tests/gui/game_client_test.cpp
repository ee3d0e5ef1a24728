/*
 * Runs real game windows over a scripted player that records the calls made to it, and checks what
 * the window does with its menu, the movie, tool events, screenshots and closing. The movie is
 * read after the window opens, so tests call settle or process events before they look at the
 * outcome. Events go in through RaiseFlashCall, and answers are read back from the record's
 * function calls. Message boxes are scripted too: a question takes the answer queued before it.
 * Settings that belong to the process, such as the command line and the working folder, are put
 * back by the tests that change them.
 */
#include "gui/game_window/game_client_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QImage>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/master_form.h"
#include "base/command_line.h"
#include "base/settings.h"
#include "base/messages.h"
#include "game/auto_running.h"
#include "game/tool_event_bridge.h"
#include "gui/game_client_fixture.h"
#include "login/login_values.h"
#include "login/publisher_test_hosts.h"
#include "storage/resource_manager.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/recording_browser_data.h"
#include "support/scripted_flash_players.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

using GameClientTest = GameClientFixture;

// The process's command line for one test, put back afterwards.
class ScopedCommandLine {
 public:
  // Each test gives the program name first, as on a real command line, and the switches after it.
  explicit ScopedCommandLine(const QStringList& arguments) { SetRawCommandLine(arguments); }
  ~ScopedCommandLine() { SetRawCommandLine({saved_}); }
  // A copy would put the saved line back a second time, possibly in the middle of another test.
  ScopedCommandLine(const ScopedCommandLine&) = delete;
  ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;

 private:
  // Member initialisers run before the constructor's body, so this reads the old line before it is
  // replaced.
  QString saved_ = RawCommandLine();
};

TEST_F(GameClientTest, TheTestCommandIsShownAndEnabledOnlyUnderTheDebugSwitch) {
  const struct {
    const char* debugSwitch;
    // The bare switch without a value counts as off; of these cases only "=1" shows the command.
    bool shown;
  } cases[] = {{nullptr, false}, {"-sdebug=1", true}, {"-sdebug", false}};
  for (const auto& test : cases) {
    QStringList arguments{QStringLiteral("vintra")};
    if (test.debugSwitch != nullptr) arguments.append(QString::fromLatin1(test.debugSwitch));
    const ScopedCommandLine commandLine(arguments);
    // The window must be made while the scoped command line is in force. Windows of earlier passes
    // stay open, so the menu item is looked up in this one.
    TGameClient& window = open();
    QAction* compact = menuItem(window, QStringLiteral(" Test "));
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->isVisible(), test.shown) << arguments.join(' ').toStdString();
    EXPECT_EQ(compact->isEnabled(), test.shown) << arguments.join(' ').toStdString();
  }
}

// -local plays the plain development movie named by the setting (beside the working folder),
// without deciphering and without waiting for the resource update.
TEST_F(GameClientTest, TheLocalSwitchPlaysThePlainDevelopmentMovie) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString previousFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  const QByteArray plain = QByteArrayLiteral("FWS development movie");
  QFile movie(Settings::instance().text(QStringLiteral("game.developmentMovie")));
  ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
  movie.write(plain);
  movie.close();
  // With the update marked as unfinished, a normal window would wait for it; the movie below
  // arrives only if the switch skips that wait.
  resources_.IsLasted = false;
  const ScopedCommandLine commandLine({QStringLiteral("vintra"), QStringLiteral("-local=1")});

  open();
  settle();
  // The working folder is put back only after settle, because the movie was written relative to it
  // and the read has to find it there.
  QDir::setCurrent(previousFolder);

  EXPECT_EQ(players_.lastControl().movie, plain);
  // No callback was attached, so the end of an update would not load a second movie over this one.
  EXPECT_FALSE(resources_.OnUpdated);
  EXPECT_TRUE(boxes_->texts().isEmpty());
}

TEST_F(GameClientTest, AQualityOutsideZeroToTwoChangesNothing) {
  TGameClient& window = open();
  window.ChangeGameQuality(2);
  // Taken after a valid change, so that the refused values 3 and -1, one step beyond either end,
  // can be seen to add no call and to leave quality 2 marked.
  const QStringList before = players_.lastControl().calls;
  for (const std::int32_t quality : {3, -1}) {
    window.ChangeGameQuality(quality);
    EXPECT_EQ(players_.lastControl().calls, before) << quality;
    EXPECT_TRUE(menuItem(window, QStringLiteral("Đẹp"))->isChecked()) << quality;
    EXPECT_TRUE(menuItem(window, QStringLiteral("Đẹp"))->font().bold()) << quality;
    EXPECT_FALSE(menuItem(window, QStringLiteral("Xấu"))->font().bold()) << quality;
  }
}

TEST_F(GameClientTest, CreationSetsUpThePlayerInOrderAndShowsTheCaption) {
  TGameClient& window = open();
  const ScriptedPlayerRecord& player = players_.lastControl();
  // Stops the test before entry 6 is read from a shorter list. The eleven calls are the six
  // compared first, the flash variables, and the four after them.
  ASSERT_EQ(player.calls.size(), 11);
  const QString flashVars = player.calls.at(6).mid(QStringLiteral("SetFlashVars ").size());
  EXPECT_EQ(player.calls.mid(0, 6),
            (QStringList{"SetBounds 0,0 1000x600", "SetAllowScriptAccess always", "SetWMode Direct",
                         "SetMenu true", "SetStandartMenu true", "SetOnFlashCall attached"}));
  EXPECT_EQ(player.calls.mid(7), (QStringList{"SetWMode Direct", "SetBGColor ffcccc", "SetQuality 0",
                                              "SetQuality2 low"}));
  // The variables hold a random number that differs between runs, so only the text before it and
  // the text after it are compared.
  EXPECT_TRUE(flashVars.startsWith(QStringLiteral("user=player01&key=K-12&isGuest=False&ua=&fbapp=false&v=10950&rand=")));
  EXPECT_TRUE(flashVars.endsWith(
      QStringLiteral("&config=https://s12.gn.zing.vn/config.xml&desktopType=1&autoClone=0")));
  EXPECT_EQ(player.owner, window.centralWidget());
  // The account name is partly hidden in the caption: of player01 the letters "ay" give way to
  // three asterisks.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Vintra: pl***er01"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(master_.FormCount(), 1);
  EXPECT_TRUE(menuItem(window, QStringLiteral("Xấu"))->isChecked());
  EXPECT_TRUE(menuItem(window, QStringLiteral("Xấu"))->font().bold());
}

TEST_F(GameClientTest, TheMovieIsDecipheredAndPlayedThenTheWaitingCommandsOpen) {
  writeMovie();
  TGameClient& window = open();
  // The read has not been handled yet at this point. The command opens only with the movie in
  // place, which the check after settle shows.
  EXPECT_FALSE(menuItem(window, QStringLiteral(" Đổi server"))->isEnabled());
  settle();
  const ScriptedPlayerRecord& player = players_.lastControl();
  EXPECT_EQ(player.movie, kPlainMovie);
  // The movie has to be loaded before it is told to play, so the order of these last two calls
  // matters.
  EXPECT_EQ(player.calls.mid(player.calls.size() - 2), (QStringList{"LoadMovie 0", "Play"}));
  EXPECT_TRUE(menuItem(window, QStringLiteral(" Đổi server"))->isEnabled());
  EXPECT_TRUE(menuItem(window, QStringLiteral(" Hiện Bảng Cài Đặt"))->isEnabled());
  EXPECT_TRUE(boxes_->texts().isEmpty());
}

TEST_F(GameClientTest, AMissingMovieIsToldAndTheWindowStaysWithoutIt) {
  TGameClient& window = open();
  settle();
  EXPECT_EQ(boxes_->texts(), QStringList{MsgGameStartFailed});
  EXPECT_TRUE(players_.lastControl().movie.isEmpty());
  // Without a movie the command stays closed, although the window itself remains usable.
  EXPECT_FALSE(menuItem(window, QStringLiteral(" Đổi server"))->isEnabled());
  EXPECT_TRUE(window.isVisible());
}

// An unattended game whose movie is missing neither asks anybody nor spins: it tries again with a
// growing delay (a quarter of a second, then half, then one), writes one log line for the minute,
// tells its runner once, and plays once the movie is there.
TEST_F(GameClientTest, AnUnattendedRunRetriesTheReadWithAGrowingDelayUntilTheMovieIsThere) {
  // The window takes note of this value while it is made: after the reset it still retries without
  // a message box, and its flash variables say autoClone=1.
  autoRunning = 1;
  TGameClient& window = open();
  autoRunning = 0;  // as the clone runner leaves it once the window is made
  int failuresTold = 0;
  window.OnMovieFailed = [&] { ++failuresTold; };
  // With delays of 0.25, 0.5 and 1 second, reads fall at about 0, 0.25, 0.75 and 1.75 seconds.
  // About three have failed when this wait ends, and yet one log line and one call are expected.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(1500));
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Game movie not read")).size(), 1);
  EXPECT_EQ(failuresTold, 1);
  EXPECT_TRUE(players_.lastControl().movie.isEmpty());

  writeMovie();
  // The next try is already scheduled and finds the file by itself; nothing tells the window that
  // the movie has appeared.
  EXPECT_TRUE(ProcessEventsUntil([&] { return !players_.lastControl().movie.isEmpty(); },
                                 std::chrono::seconds(5)));
  EXPECT_EQ(players_.lastControl().movie, kPlainMovie);
  EXPECT_TRUE(players_.lastControl().calls.contains(QStringLiteral("Play")));
  EXPECT_TRUE(players_.lastControl().calls.at(6).endsWith(QStringLiteral("&autoClone=1")));
  EXPECT_TRUE(boxes_->texts().isEmpty());
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Game movie not read")).size(), 1);
  EXPECT_EQ(failuresTold, 1);
}

TEST_F(GameClientTest, DuringTheResourceUpdateOnlyTheLatestWindowIsLoadedWhenItEnds) {
  writeMovie();
  resources_.IsLasted = false;
  TGameClient& first = open();
  // The manager has a single OnUpdated, so the window opened last is the one it calls, and the
  // first one stays unloaded.
  TGameClient& second = open();
  settle();
  EXPECT_NE(second.findChild<QProgressBar*>(), nullptr);
  resources_.OnProgress({0, 2, 50, 100});
  EXPECT_EQ(second.findChild<QProgressBar*>()->value(), 500);

  // The flag is raised before the callback, so that whatever the callback runs finds the update
  // finished.
  resources_.IsLasted = true;
  resources_.OnUpdated();
  settle();
  EXPECT_TRUE(players_.players().controls.at(0)->movie.isEmpty());
  EXPECT_EQ(players_.players().controls.at(1)->movie, kPlainMovie);
  EXPECT_EQ(second.findChild<QProgressBar*>(), nullptr);
  // The first window was not called, so it still shows its progress bar.
  EXPECT_NE(first.findChild<QProgressBar*>(), nullptr);
}

TEST_F(GameClientTest, EveryIncomingEventActsAndAnswersGoBackAsExactRequests) {
  TGameClient& window = open();
  ScriptedPlayerRecord& player = players_.lastControl();
  std::vector<int> results;
  // Adding 100 to a success tells the two callbacks apart in one list: value 0 arrives as 100
  // through OnAutoSuccess, and value 3 as a plain 3 through OnAutoFailed.
  window.OnAutoSuccess = [&](int code) { results.push_back(100 + code); };
  window.OnAutoFailed = [&](int code) { results.push_back(code); };

  player.RaiseFlashCall(ToolEvent(R"({"event":"changeGameQuality","data":{"value":2}})"));
  EXPECT_EQ(player.calls.last(), QStringLiteral("SetQuality2 high"));
  EXPECT_TRUE(menuItem(window, QStringLiteral("Đẹp"))->font().bold());
  EXPECT_FALSE(menuItem(window, QStringLiteral("Xấu"))->font().bold());

  player.RaiseFlashCall(ToolEvent(R"({"event":"initZingCookie","data":{}})"));
  EXPECT_EQ(player.functionCalls().last(),
            ToolServerRequest(QStringLiteral("initZingCookie"), Json::array({"zsid=s1", "uin=42"})));

  // In this raw string the JSON has an escaped backslash before the n, so the event carries a
  // backslash and an n as two characters. The box must turn them into a real line break, a
  // carriage return and a line feed.
  player.RaiseFlashCall(ToolEvent(R"({"event":"showNativeMessage","data":{"value":"Xin chào\\nbạn"}})"));
  EXPECT_EQ(boxes_->shown().back(), (ShownBox{"plain", "Xin chào\r\nbạn", {}}));

  player.RaiseFlashCall(ToolEvent(R"({"event":"autoCloneResult","data":{"value":0}})"));
  player.RaiseFlashCall(ToolEvent(R"({"event":"autoCloneResult","data":{"value":3}})"));
  EXPECT_EQ(results, (std::vector<int>{100, 3}));

  // Unknown events, a mis-cased name and a malformed call change nothing; the next event still acts.
  const qsizetype callsBefore = player.calls.size();
  player.RaiseFlashCall(ToolEvent(R"({"event":"ChangeGameQuality","data":{"value":1}})"));
  player.RaiseFlashCall(ToolEvent(R"({"event":"noSuchEvent","data":{}})"));
  player.RaiseFlashCall(QStringLiteral("<invoke name=\"_tool_client_msg\"><arguments><string>{"));
  player.RaiseFlashCall(ToolEvent(R"({"event":"changeGameQuality"})"));
  EXPECT_EQ(player.calls.size(), callsBefore);
  // Four calls were raised and all were ignored, but only two of them are logged under this text.
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Tool event not handled")).size(), 2);
  player.RaiseFlashCall(ToolEvent(R"({"event":"changeGameQuality","data":{"value":1}})"));
  EXPECT_EQ(player.calls.last(), QStringLiteral("SetQuality2 medium"));
}

// The movie asks for the key of server 15 and the publisher gives none: nothing goes back to the
// movie and nothing is shown, and server 15 stays the one asked for. A key given is sent.
TEST_F(GameClientTest, AFailedGameKeyRequestSendsNothingAndKeepsTheServerItAskedFor) {
  PublisherTestHosts publisher;
  writeMovie();
  TGameClient& window = open();
  const ScriptedPlayerRecord& player = players_.lastControl();
  const QString askForServer15 = ToolEvent(R"({"event":"getGameKey","data":{"serverId":"15"}})");
  // The answers cover three refusal codes, text that is not JSON, and a success code with no
  // address to take a key from.
  for (const char* answer :
       {R"({"ret":-3})", R"({"ret":9})", R"({"ret":2})", "<html>not json</html>", R"({"ret":1})"}) {
    publisher.answerGameKey(answer);
    // Each failed request leaves 15 behind, so the value goes back to 12 to make the check below
    // prove something in every pass.
    ZingServerId = QStringLiteral("12");
    const QStringList sentBefore = player.functionCalls();
    player.RaiseFlashCall(askForServer15);
    settle();
    EXPECT_EQ(player.functionCalls(), sentBefore) << answer;
    EXPECT_EQ(ZingServerId, QStringLiteral("15")) << answer;
    // The server changes as soon as it is asked for but the key only with a good answer, so after
    // a failure the two values belong to different servers.
    EXPECT_EQ(ZingGameKey, QStringLiteral("K-12")) << answer;
  }
  EXPECT_EQ(boxes_->texts(), QStringList());

  // The key is taken from the key parameter of the address, here K-15, and only that part goes
  // back to the movie.
  publisher.answerGameKey(R"({"ret":1,"url":"https://id.example/game/15/play?key=K-15"})");
  player.RaiseFlashCall(askForServer15);
  settle();
  EXPECT_EQ(player.functionCalls().last(),
            ToolServerRequest(QStringLiteral("initGameKey"), "K-15"));
  EXPECT_EQ(ZingGameKey, QStringLiteral("K-15"));
  EXPECT_TRUE(window.isVisible());
}

// Ctrl+S typed in the game window saves its picture in Documents/Vintra.
TEST_F(GameClientTest, CtrlSInTheWindowSavesAScreenshotInTheVintraFolder) {
  const QDir folder(os_->documentsFolder() + QStringLiteral("/Vintra"));
  // The folder has to be there beforehand: the window does not create it, and a picture without it
  // ends in a message box.
  ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
  TGameClient& window = open();
  window.activateWindow();
  // Qt matches shortcuts in the active window, so the key press waits until the window system has
  // made this one active.
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.isActiveWindow(); }));

  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  const QStringList pictures = folder.entryList({QStringLiteral("Vintra-*.png")}, QDir::Files);
  ASSERT_EQ(pictures.size(), 1);
  const QImage picture(folder.filePath(pictures.first()));
  // The picture is the window with its frame, less 15 pixels in width and 37 in height. A frame of
  // 1016 by 660 would give 1001 by 623.
  EXPECT_EQ(picture.size(), window.frameGeometry().size() - QSize(15, 37));
}

TEST_F(GameClientTest, ClosingAsksFirstThenStopsTheGameAndEndsTheLastWindow) {
  TGameClient& window = open();
  // Holding the record by shared pointer keeps it readable after the player is deleted, which is
  // what the test wants to see.
  const std::shared_ptr<ScriptedPlayerRecord> player = players_.players().controls.back();
  int closings = 0;
  QObject::connect(&window, &TGameClient::closed, [&] { ++closings; });

  // The answer must be queued before close, which asks its question at once; false stands for
  // staying in the game.
  boxes_->queueAnswer(false);
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(player->deleted);
  EXPECT_TRUE(exitCodes_.empty());
  EXPECT_EQ(closings, 0);

  boxes_->queueAnswer(true);
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(player->deleted);
  EXPECT_EQ(window.GameClientPlayer(), nullptr);
  // One question for each attempt; the confirmed close does not ask again on its way out.
  EXPECT_EQ(boxes_->texts(), QStringList(2, MsgConfirmQuitGame));
  // This was the only window, so its closing also ends the process, with code 0.
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
  EXPECT_EQ(closings, 1);

  // Stopped: another stop and another event do nothing.
  window.StopGame();
  // The player is gone by now, so these calls must cope with having none; the record shows that no
  // function call was made at any time.
  window.SendPacket(QStringLiteral("openMagicBag"), Json::object());
  window.ChangeGameQuality(2);
  EXPECT_TRUE(player->functionCalls().isEmpty());
}

// The player is told where the picture went by a notice over the game, which leaves the focus
// where it was, or in a box why it was not saved.
TEST_F(GameClientTest, AScreenshotSaysWhereItWentOrWhyItWasNotSaved) {
  TGameClient& window = open();
  QAction* screenshot = menuItem(window, QStringLiteral("Chụp ảnh màn hình"));
  const QString folder = os_->documentsFolder() + QStringLiteral("/Vintra");

  screenshot->trigger();
  // The folder does not exist yet, so the first attempt fails and the box names the folder.
  EXPECT_EQ(boxes_->texts(), QStringList{QStringLiteral("Không lưu được ảnh chụp màn hình vào thư mục ") + folder + u'.'});
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("passingNotice")), nullptr);

  ASSERT_TRUE(QDir().mkpath(folder));
  window.activateWindow();
  // Noted after the window is activated, because activation itself may move the focus.
  QWidget* focused = QApplication::focusWidget();
  screenshot->trigger();
  const auto* notice = window.findChild<QLabel*>(QStringLiteral("passingNotice"));
  ASSERT_NE(notice, nullptr);
  const QStringList saved = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(notice->text(), QStringLiteral("Đã lưu ảnh ") + saved.front());
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), focused);
  // Still the one box from the failed attempt: a success speaks through the notice alone.
  EXPECT_EQ(boxes_->texts().size(), 1);
  // The notice is removed from the window, not just hidden, and without anyone clicking it.
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.findChild<QLabel*>(QStringLiteral("passingNotice")) == nullptr; },
                                 std::chrono::seconds(5)));
}

TEST_F(GameClientTest, ChangingServerLeavesWithoutAskingTwiceAndShowsTheServerSelector) {
  writeMovie();
  TGameClient& window = open();
  settle();
  // After a refusal the window stays and the selector is not shown, so the command can be used
  // again below.
  boxes_->queueAnswer(false);
  menuItem(window, QStringLiteral(" Đổi server"))->trigger();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(serverSelectorShown_, 0);

  boxes_->queueAnswer(true);
  menuItem(window, QStringLiteral(" Đổi server"))->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(serverSelectorShown_, 1);
  EXPECT_TRUE(window.ForceClose);
  // Both questions are about leaving, one per attempt. The closing that follows the second does
  // not add the quit question, since ForceClose is set by then.
  EXPECT_EQ(boxes_->texts(), QStringList(2, MsgConfirmLeaveGame));
  EXPECT_TRUE(players_.lastControl().deleted);
}

TEST_F(GameClientTest, CleaningCachesAsksFirst) {
  ScopedBrowserData browser;
  TGameClient& window = open();
  boxes_->queueAnswer(false);
  menuItem(window, QStringLiteral(" Xóa Cache"))->trigger();
  // A refusal must leave the browser data untouched, cookies included.
  EXPECT_TRUE(browser->calls().isEmpty());
  boxes_->queueAnswer(true);
  menuItem(window, QStringLiteral(" Xóa Cache"))->trigger();
  EXPECT_EQ(browser->calls(), (QStringList{"clearHttpCache", "clearCookies"}));
  EXPECT_EQ(boxes_->texts(), QStringList(2, MsgConfirmClearCache));
}

// A fatal error, or any message that ends the process, stops the game first.
TEST_F(GameClientTest, EndingTheProcessStopsTheCurrentGame) {
  // Only the window registered as current is stopped; opening one does not show that it is
  // registered, so the test does it here.
  SetCurrentGameClient(&open());
  master_.NotiAndQuit(QStringLiteral("Hết giờ"));
  EXPECT_TRUE(players_.lastControl().deleted);
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
  EXPECT_EQ(boxes_->shown().back(), (ShownBox{"information", "Hết giờ", "Vintra 2022"}));
}

// The window keeps the game's size (or the compact one) whatever the player or the window system
// asks, so the game is never cut or left in grey bands.
TEST_F(GameClientTest, TheWindowKeepsItsSizeAndTheCompactSizeLeaves390By180BelowTheMenu) {
  TGameClient& window = open();
  // Hides the fixture's settle inside this test: here it only handles events for 20 milliseconds
  // and does not wait for the thread pool.
  const auto settle = [] { ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20)); };
  const struct {
    const char* step;
    std::function<void()> act;
    QSize client;
  } steps[] = {
      {"opened", [] {}, {1000, 600}},
      {"resized by hand", [&] { window.resize(1400, 900); }, {1000, 600}},
      {"maximised", [&] { window.showMaximized(); }, {1000, 600}},
      {"compact", [&] { window.MiniSize(); }, {390, 180}},
      {"compact, resized by hand", [&] { window.resize(1000, 700); }, {390, 180}},
      {"restored", [&] { window.RestoreSize(); }, {1000, 600}},
  };
  for (const auto& step : steps) {
    // The steps build on each other in one window: the fifth resizes the compact window left by
    // the fourth, and the last brings back the full size.
    step.act();
    settle();
    EXPECT_EQ(window.centralWidget()->size(), step.client) << step.step;
    // Equal limits are what fix the size: Qt then has no other size to grant to a resize or to the
    // window system.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << step.step;
  }
}

}  // namespace
}  // namespace vintra

/*
 * Plays the tool-module movie in the real Ruffle host and checks the calls that pass between the
 * two, in content and order. Play makes a player and starts the movie, whose calls are appended to
 * requests_; WaitForRequests runs the event loop until enough have come. Tests that send requests
 * of their own first wait out the start-up calls, then use CallFunction and compare what arrives
 * after them. Request, ToolEvent and Received build the expected text with TFlashPacket.
 */
#include "gui/ruffle_players_suite.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <memory>

#include "codec/flash_packet.h"
#include "game/tool_event_bridge.h"
#include "game/tool_module_calls.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// The tool-module movie played by the real Ruffle host, with every call it makes recorded.
class RufflePlayerTest : public RufflePlayersSuite {
 protected:
  // Plays the movie in a new player, in place of the previous one.
  void Play(const QString& flashVars) {
    window_.resize(1000, 600);
    // The new player is made before the assignment destroys the old one. Clearing requests_ after
    // that drops the old movie's calls, so the counts start at zero for each run.
    control_ = NewPlayer(&window_);
    requests_.clear();
    control_->SetOnFlashCall([this](const QString& request) { requests_.append(request); });
    control_->SetBounds({0, 0, 1000, 600});
    control_->SetAllowScriptAccess(QStringLiteral("always"));
    control_->SetFlashVars(flashVars);
    QFile movie(QStringLiteral(VINTRA_TOOL_MODULE_MOVIE));
    // A failure here leaves Play but not the test, which then waits the full minute for calls that
    // never come.
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    window_.show();
    control_->LoadMovie(0, movie.readAll());
    control_->Play();
  }

  // Waits until `count` calls have arrived; gives the ones from `first` on.
  QStringList WaitForRequests(qsizetype count, qsizetype first = 0) {
    // The result of the wait is not checked: after a time-out the list is merely short, and the
    // caller's comparison shows which calls are missing. It may also hold more than `count` calls,
    // since everything from `first` on is returned.
    ProcessEventsUntil([&] { return requests_.size() >= count; }, std::chrono::seconds(60));
    return requests_.mid(first);
  }

  QWidget window_;
  // Declared after window_, so the player is destroyed before the widget it was made for.
  std::unique_ptr<FlashPlayerControl> control_;
  QStringList requests_;
};

QString Request(const QString& name, const QStringList& texts) {
  TFlashPacket packet = TFlashPacket::Create(name);
  for (const QString& text : texts) packet.AddString(text);
  return packet.ToString();
}

QString ToolEvent(const QString& envelope) { return Request(kToolClientMessage, {envelope}); }

// The movie confirms a host event with a log call that carries the envelope unchanged.
QString Received(const QString& envelope) {
  return Request(kToolPrintLog, {QStringLiteral("received"), envelope});
}

TEST_F(RufflePlayerTest, TheMovieGetsItsFlashVarsIntactAndAnnouncesItsModules) {
  // The movie logs its variables as JSON with the keys sorted, so autoClone comes first here
  // though it was passed last; the empty value stays as an empty string.
  Play(QStringLiteral("user=Nguyễn Thị Ánh&key=k-1/2&config=https://s12.gn.zing.vn/config.xml"
                      "&empty=&autoClone=0"));
  QStringList expected = {
      Request(kToolPrintLog,
              {QStringLiteral("flashVars"),
               QStringLiteral(R"({"autoClone":"0","config":"https://s12.gn.zing.vn/config.xml",)"
                              R"("empty":"","key":"k-1/2","user":"Nguyễn Thị Ánh"})")})};
  for (const char* module : {"CleanBag", "SilentlyDig", "WidenAngle", "AimBot", "FlashSaleHelper",
                             "AutoUnlockBag", "WidenTurnTime", "AutoWorldBoss", "FastStrength",
                             "FastWasteRecycle", "DestroyExp", "CheatSpeed"}) {
    expected.append(ToolEvent(
        QStringLiteral(R"({"event":"moduleLoaded","data":{"name":"%1"}})").arg(QLatin1String(module))));
  }
  expected.append(ToolEvent(QStringLiteral(R"({"event":"initZingCookie","data":{}})")));
  // No serverId was passed: the 12 matches the s12 in the config address.
  expected.append(ToolEvent(QStringLiteral(R"({"event":"getGameKey","data":{"serverId":"12"}})")));
  EXPECT_EQ(WaitForRequests(expected.size()), expected);
}

TEST_F(RufflePlayerTest, EveryEventTheHostSendsReachesTheMovieInOrder) {
  Play(QStringLiteral("user=a&config=https://s1.gn.zing.vn/config.xml"));
  // Start-up makes 15 calls: the flashVars log, twelve moduleLoaded events, initZingCookie and
  // getGameKey.
  const qsizetype started = WaitForRequests(15).size();

  const std::pair<const char*, const char*> events[] = {
      {"initZingCookie", R"(["a=1","b=Người"])"},
      {"initGameKey", R"("key&<1>")"},
      {"worldBossConfig", R"({"bossConfigId":"","bossConfigBuffs":[{"id":"X"}]})"},
      {"unlockBag", R"({"pwd":"1234"})"},
      {"cheatSpeedApply", R"({"speed":1.7})"},
      {"widenTurnTimeExecute", R"({"enable":true,"time":7})"},
      {"fastStrength", "{}"},
      {"fastWasteRecycle", R"({"enable":true})"},
      {"destroyExp", R"({"enable":false})"},
      {"openMagicBag", "{}"},
      {"readAllMails", "{}"},
      {"startCleanBag", "{}"},
      {"openSettingBoard", "{}"},
      {"autoFishing", R"({"checked":true})"},
      {"flashSaleToggle", R"({"enable":true,"items":[],"cycle":20,"early":0})"},
      {"flashSaleLoadList", "{}"},
  };
  QStringList expected;
  for (const auto& [event, data] : events) {
    const QString request = ToolServerRequest(QString::fromLatin1(event), ParseJson(data));
    control_->CallFunction(request);
    // The envelope is read back out of the request that was sent, so the expected echo does not
    // depend on how ToolServerRequest lays out its JSON.
    expected.append(Received(TFlashPacket::FromXML(request).GetString()));
  }
  // Sixteen events give sixteen echoes, and flashSaleLoadList, sent last, adds one answer: 15 + 16
  // + 1 = 32 calls in all, of which the first 15 are skipped.
  const QStringList arrived = WaitForRequests(started + expected.size() + 1, started);
  EXPECT_EQ(arrived.mid(0, expected.size()), expected);
  ASSERT_EQ(arrived.size(), expected.size() + 1);
  // The movie answers the request for the sale list with its three items.
  TFlashPacket answer = TFlashPacket::FromXML(arrived.last());
  const Json envelope = ParseJson(answer.GetString().toStdString());
  EXPECT_EQ(answer.InvokeName, kToolClientMessage);
  EXPECT_EQ(envelope.value("event", ""), "sendSaleItemsList");
  EXPECT_EQ(envelope.at("data").size(), 3U);
}

TEST_F(RufflePlayerTest, EveryEventTheMovieSendsArrivesAsItsExactRequest) {
  Play(QStringLiteral("user=a&serverId=7&autoClone=1&autoCloneDelay=0&autoCloneCode=3"));
  // A bare name makes the movie send that event with data of its own; the last cue is a whole
  // envelope, which it sends as it stands.
  const QStringList cues = {
      QStringLiteral("addDynamicMenuItem"), QStringLiteral("updateDynamicMenuItem"),
      QStringLiteral("changeGameQuality"), QStringLiteral("showNativeMessage"),
      QStringLiteral("saveWorldBossConfig"), QStringLiteral("openWorldBossSetupUI"),
      QStringLiteral(R"({"event":"getGameKey","data":{"serverId":"Máy 7"}})")};
  // In the raw string the doubled backslash is JSON for a single one, so the native message
  // carries a backslash and an n, not a line break.
  const QStringList expectedEnvelopes = {
      R"({"event":"addDynamicMenuItem","data":{"caption":"Tự động câu cá","id":101,"toggleMode":true,"event":"autoFishing"}})",
      R"({"event":"updateDynamicMenuItem","data":{"id":101,"remove":false,"enable":true,"visible":true,"checked":true}})",
      R"({"event":"changeGameQuality","data":{"value":2}})",
      R"({"event":"showNativeMessage","data":{"value":"Xin chào\\nVintra"}})",
      R"({"event":"saveWorldBossConfig","data":{"bossConfigId":"6F9619FF-8B86-D011-B42D-00C04FC964FF","bossConfigAutoJoin":true,"bossConfigAutoRevive":false,"bossConfigMode":1,"bossGoodsIndex":2,"bossGoodsAmount":500}})",
      R"({"event":"openWorldBossSetupUI","data":{}})",
      R"({"event":"getGameKey","data":{"serverId":"Máy 7"}})"};
  // The start-up calls and the unattended run's result come first.
  const QStringList started = WaitForRequests(16);
  EXPECT_TRUE(started.contains(ToolEvent(QStringLiteral(R"({"event":"autoCloneResult","data":{"value":3}})"))));

  for (const QString& cue : cues) control_->CallFunction(Request(QStringLiteral("_tool_cue"), {cue}));
  QStringList expected;
  for (const QString& envelope : expectedEnvelopes) expected.append(ToolEvent(envelope));
  // The 15 start-up calls and the autoCloneResult come before the seven answers, so 23 calls are
  // awaited and the first 16 skipped.
  EXPECT_EQ(WaitForRequests(16 + expected.size(), 16), expected);
}

// Each automatic run reports autoCloneCode when given, else the next digit that ends its user
// name: runs of one name are counted across the players of the process.
TEST_F(RufflePlayerTest, AnAutomaticRunReportsItsCodeOrTheNextDigitOfItsUserName) {
  // The rows depend on their order, since the runs of d_10 are counted: the first takes the 1, the
  // second the 0, and the third stays on the 0. Without a code, plain, d_1x and the bare 7 give 0.
  const std::pair<const char*, int> runs[] = {
      {"user=d_10", 1},
      {"user=d_10", 0},
      {"user=d_10", 0},
      {"user=d_10&autoCloneCode=4", 4},
      {"user=plain&autoCloneCode=5", 5},
      {"user=plain", 0},
      {"user=d_1x", 0},
      {"user=7", 0},
  };
  for (const auto& [flashVars, code] : runs) {
    Play(QLatin1String(flashVars) + QStringLiteral("&autoClone=1&autoCloneDelay=0"));
    // The fifteen start-up calls, then the result.
    const QStringList arrived = WaitForRequests(16);
    ASSERT_EQ(arrived.size(), 16) << flashVars;
    const QString result =
        ToolEvent(QStringLiteral(R"({"event":"autoCloneResult","data":{"value":%1}})").arg(code));
    EXPECT_EQ(arrived.last().toStdString(), result.toStdString()) << flashVars;
  }
}

}  // namespace
}  // namespace vintra

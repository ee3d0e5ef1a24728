// A game keeps playing while its window is minimised: its timers go on, and with them the
// automation and the game server's heartbeats. Only a window manager minimises a window (Xvfb
// alone never does), so the test starts Xvfb with openbox and plays the timer probe movie there,
// in a run of this program of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "codec/flash_packet.h"
#include "gui/ruffle_players_suite.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// Set in the run under the window manager.
constexpr char kUnderWindowManager[] = "VINTRA_TEST_UNDER_WINDOW_MANAGER";

// A program started for the test, stopped with it.
class Started {
 public:
  Started(const QString& program, const QStringList& arguments,
          const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(program, arguments);
  }
  ~Started() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished();
  }
  bool running() const { return process_.state() != QProcess::NotRunning; }

 private:
  QProcess process_;
};

class PlayingWhileMinimisedTest : public RufflePlayersSuite {};

TEST_F(PlayingWhileMinimisedTest, AMinimisedGameWindowKeepsItsTimersTicking) {
  if (!qEnvironmentVariableIsEmpty(kUnderWindowManager)) GTEST_SKIP() << "the run under openbox";
  // A display of this run's own.
  int display = 150 + getpid() % 300;
  while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display))) ++display;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QString::fromLatin1(kUnderWindowManager), QStringLiteral("1"));
  // Under the address sanitizer, the run on the real display checks no leaks: the GL driver that
  // the display brings in leaves memory behind and is unloaded at exit, so the checker can no
  // longer name it to leave it out. Every other test plays the same player with leak checks on.
  const QString sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
  if (!sanitizerOptions.isEmpty()) {
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizerOptions + QStringLiteral(":detect_leaks=0"));
  }
  const Started xvfb(
      QStringLiteral("Xvfb"),
      {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
       QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
      environment);
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); },
      std::chrono::seconds(20)));
  const Started openbox(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, environment);
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(1500));
  ASSERT_TRUE(openbox.running());

  QProcess run;
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::ForwardedChannels);
  run.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=PlayingWhileMinimisedTest.UnderOpenbox")});
  ASSERT_TRUE(run.waitForFinished(180000));
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0);
}

// The part that runs under openbox.
TEST_F(PlayingWhileMinimisedTest, UnderOpenbox) {
  if (qEnvironmentVariableIsEmpty(kUnderWindowManager)) GTEST_SKIP() << "runs in the test above";
  QWidget window;
  window.resize(200, 200);
  const std::unique_ptr<FlashPlayerControl> control = NewPlayer(&window);
  int ticks = 0;
  control->SetOnFlashCall([&](const QString& request) {
    if (TFlashPacket::FromXML(request).GetString() == QStringLiteral("tick")) ++ticks;
  });
  control->SetBounds({0, 0, 200, 200});
  control->SetAllowScriptAccess(QStringLiteral("always"));
  QFile movie(QStringLiteral(VINTRA_TIMER_PROBE_MOVIE));
  ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
  window.show();
  control->LoadMovie(0, movie.readAll());
  ASSERT_TRUE(ProcessEventsUntil([&] { return ticks >= 5; }, std::chrono::seconds(60)));

  window.showMinimized();
  QWindow& handle = *window.windowHandle();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.isMinimized() && !handle.isExposed(); },
                                 std::chrono::seconds(10)));
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
  const int ticksWhenMinimised = ticks;
  // The timer ticks ten times a second; a stopped game would not tick at all.
  ProcessEventsUntil([] { return false; }, std::chrono::seconds(3));
  EXPECT_TRUE(window.isMinimized());
  EXPECT_GE(ticks - ticksWhenMinimised, 10);
}

}  // namespace
}  // namespace vintra

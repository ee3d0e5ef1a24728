#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "base/messages.h"
#include "gui/launcher_fixture.h"
#include "gui/page_script.h"
#include "gui/qt_message_boxes.h"
#include "login/login_values.h"
#include "login/publisher_test_hosts.h"
#include "service/running_service.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// Closes every modal box shortly after it shows, as a player closes it with the window's close
// button, and keeps the texts it closed.
class ModalBoxCloser {
 public:
  ModalBoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        closed_.append(box->text());
        box->close();
      }
    });
    timer_.start(50);
  }

  const QStringList& closed() const { return closed_; }

 private:
  QTimer timer_;
  QStringList closed_;
};

// Runs the application's own event loop, as the program does (Qt quits automatically only
// inside it), until `done` holds; then ends it. Returns false when the loop ended by itself
// first, or after 30 seconds.
bool RunEventLoopUntil(const std::function<bool()>& done) {
  QObject context;
  bool reached = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &context, [&] {
    if (done()) {
      reached = true;
      QCoreApplication::exit(0);
    }
  });
  poll.start(50);
  QTimer::singleShot(std::chrono::seconds(30), &context, [] { QCoreApplication::exit(1); });
  QCoreApplication::exec();
  return reached;
}

// Keeps the event loop running a little, long enough for a quit that a closed box would post.
bool EventLoopKeepsRunning() {
  QElapsedTimer clock;
  clock.start();
  return RunEventLoopUntil([&] { return clock.elapsed() > 300; });
}

// The launcher with the program's own message boxes: real Qt boxes that block until closed.
class RealMessageBoxesTest : public LauncherFixture {
 protected:
  RealMessageBoxesTest()
      : fakeBoxes_(installMessageBoxes(
            std::make_unique<QtMessageBoxes>([this] { return master_->NoticeOwnerWindow(); }))) {}
  ~RealMessageBoxesTest() override {
    installMessageBoxes(std::move(fakeBoxes_));
    ZingUsername.clear();
    ZingCookies.clear();
  }

  // The service with its publisher sandbox, the account "demo" / "demo123" in it, the launcher's
  // pages and publisher hosts pointed at it.
  struct Publisher {
    Publisher() {
      service.addSandboxAccount("demo", "demo123");
      PublisherConfig config = CurrentPublisherConfig();
      config.idHost = service.sandboxIdHost();
      config.ssoHost = service.sandboxSsoHost();
      scopedConfig.emplace(config);
    }
    QTemporaryDir folder;
    service::test::RunningService service{folder.path(), QString(), /*publisherSandbox=*/true};
    std::optional<ScopedPublisherConfig> scopedConfig;
  };

  std::unique_ptr<MessageBoxes> fakeBoxes_;  // the fixture's, put back at the end
  ModalBoxCloser closer_;
};

TEST_F(RealMessageBoxesTest, AWrongPasswordBoxClosedLeavesTheLauncherAndTheRightPasswordGoesOn) {
  const Publisher publisher;

  TToolMain& launcher = openLauncher();
  launcher.LoadGunnyLoginForm("0", "", "true");
  ASSERT_TRUE(WaitForScriptValue(page(), "typeof sendLogin", QStringLiteral("function")));
  EvaluateScript(page(), "sendLogin('demo', 'wrong', '', 1);");

  ASSERT_TRUE(RunEventLoopUntil([&] { return !closer_.closed().isEmpty(); }))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(closer_.closed(), QStringList{MsgWrongLogin});
  EXPECT_TRUE(EventLoopKeepsRunning()) << "closing the box ended the process";
  EXPECT_TRUE(exitCodes_.empty());
  EXPECT_TRUE(launcher.isVisible());
  EXPECT_EQ(launcher.State(), TMainState::LoginZing);

  EvaluateScript(page(), "sendLogin('demo', 'demo123', '', 1);");
  EXPECT_TRUE(RunEventLoopUntil([&] { return launcher.State() == TMainState::ServerSelect; }))
      << JoinedLines(LoggedEntries());
  launcher.hide();
}

// After three wrong passwords the publisher asks for a captcha: the box says so, the login page
// comes back with the captcha picture, and the captcha with the right password logs in.
TEST_F(RealMessageBoxesTest, TheCaptchaAfterWrongPasswordsLeadsToTheServerList) {
  Publisher publisher;
  TToolMain& launcher = openLauncher();
  launcher.LoadGunnyLoginForm("0", "", "true");

  const QStringList answers = {MsgWrongLogin, MsgWrongLogin, MsgWrongLogin, MsgCaptchaRequired};
  for (qsizetype attempt = 0; attempt < answers.size(); ++attempt) {
    ASSERT_TRUE(WaitForScriptValue(page(), "typeof sendLogin", QStringLiteral("function")));
    EvaluateScript(page(), "sendLogin('demo', 'wrong', '', 1);");
    ASSERT_TRUE(RunEventLoopUntil([&] { return closer_.closed().size() > attempt; }))
        << JoinedLines(LoggedEntries());
  }
  EXPECT_EQ(closer_.closed(), answers);
  EXPECT_TRUE(exitCodes_.empty());

  // The login page is back with the captcha field and its picture.
  ASSERT_TRUE(RunEventLoopUntil([&] { return page()->url().query().contains("err=2005"); }));
  ASSERT_TRUE(WaitForScriptValue(page(), "typeof sendLogin", QStringLiteral("function")));
  EXPECT_TRUE(WaitForScriptValue(page(), "document.getElementById('captcha-block').hidden", false));
  const QString captcha = publisher.service.store().sandboxAccount("demo")->captchaText;
  EvaluateScript(page(), QStringLiteral("sendLogin('demo', 'demo123', '%1', 1);").arg(captcha));
  EXPECT_TRUE(RunEventLoopUntil([&] { return launcher.State() == TMainState::ServerSelect; }))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(closer_.closed(), answers) << "no box after the right captcha";
  launcher.hide();
}

TEST_F(RealMessageBoxesTest, AQuestionClosedByThePlayerIsNoAndEndsNothing) {
  TToolMain& launcher = openLauncher();
  ASSERT_TRUE(launcher.isVisible());

  bool answer = true;
  QTimer::singleShot(0, [&answer] {
    answer = messageBoxes().confirm(QStringLiteral("Tiếp tục?"));
    messageBoxes().showPlain(QStringLiteral("Thông báo"));
  });

  ASSERT_TRUE(RunEventLoopUntil([&] { return closer_.closed().size() == 2; }));
  EXPECT_FALSE(answer);
  EXPECT_EQ(closer_.closed(), (QStringList{"Tiếp tục?", "Thông báo"}));
  EXPECT_TRUE(EventLoopKeepsRunning()) << "closing a box ended the process";
  EXPECT_TRUE(exitCodes_.empty());
  EXPECT_TRUE(launcher.isVisible());
  launcher.hide();
}

}  // namespace
}  // namespace vintra

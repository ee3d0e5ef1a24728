#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <optional>

#include "base/messages.h"
#include "gui/desktop/qt_message_boxes.h"
#include "gui/launcher_fixture.h"
#include "gui/modal_box_closer.h"
#include "gui/page_script.h"
#include "login/login_values.h"
#include "login/publisher_test_hosts.h"
#include "service/running_service.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// The launcher with the program's own message boxes: real Qt boxes that block until closed.
class RealMessageBoxesTest : public LauncherFixture {
 protected:
  RealMessageBoxesTest()
      : fakeBoxes_(installMessageBoxes(std::make_unique<QtMessageBoxes>(
            [this](BoxOwner owner) { return master_->InformationOwnerWindow(owner); }))) {}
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
  // The picture comes from the publisher's captcha address, which the launcher hands the page.
  EXPECT_TRUE(WaitForScriptValue(
      page(), "(function (image) { return image.complete && image.naturalWidth > 0; })(document.getElementById('captcha-image'))",
      true)) << JoinedLines(LoggedEntries());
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

// A question's buttons speak Vietnamese, unless its text names the "Yes" button itself (the update
// question tells the player to press "Yes").
TEST_F(RealMessageBoxesTest, QuestionButtonsSpeakVietnameseUnlessTheTextNamesYes) {
  const struct {
    QString question;
    QStringList buttons;
  } cases[] = {
      {MsgConfirmQuitGame, {"Có", "Không"}},
      {MsgUpdateRequired, {"Yes", "No"}},
  };
  for (const auto& test : cases) {
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No}) {
        seen << box->button(button)->text().remove(u'&');
      }
      box->button(QMessageBox::No)->click();
    });
    poll.start(20);
    EXPECT_FALSE(messageBoxes().confirm(test.question));
    EXPECT_EQ(seen, test.buttons) << test.question.toStdString();
  }
}

}  // namespace
}  // namespace vintra

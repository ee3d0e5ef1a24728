#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "codec/flash_packet.h"
#include "gui/flash_player/ruffle_player_control.h"
#include "gui/ruffle_players_suite.h"
#include "support/flash_game_server.h"
#include "support/https_test_server.h"
#include "support/recording_shell.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

std::string SmallPng() {
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes.toStdString();
}

std::string PolicyAdmitting(const std::string& domain) {
  return R"(<?xml version="1.0"?><cross-domain-policy><allow-access-from domain=")" + domain +
         R"("/></cross-domain-policy>)";
}

void AnswerPost(HttpsTestServer& server) {
  server.on("POST", "/post", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content("got:" + request.get_param_value("message"), "text/plain; charset=utf-8");
  });
}

// The network probe movie played by the real Ruffle host, at home on a game host of the Flash
// era: hosts that send no CORS headers but serve "/crossdomain.xml", and game servers that answer
// socket policy requests. Each host stands on its own loopback address.
class MovieNetworkTest : public RufflePlayersSuite {
 protected:
  // Plays the probe at home on `home`'s "/config.xml".
  void Play(HttpsTestServer& home) {
    window_.resize(400, 300);
    control_ = NewPlayer(&window_);
    control_->SetOnFlashCall([this](const QString& request) {
      TFlashPacket packet = TFlashPacket::FromXML(request);
      const QString step = packet.GetString();
      reports_.insert(step, packet.GetString());
    });
    control_->SetBounds({0, 0, 400, 300});
    control_->SetAllowScriptAccess(QStringLiteral("always"));
    control_->SetFlashVars(QStringLiteral("config=") + home.url("/config.xml"));
    QFile movie(QStringLiteral(VINTRA_NETWORK_PROBE_MOVIE));
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    window_.show();
    control_->LoadMovie(0, movie.readAll());
  }

  // Clicks the middle of the player as a user would.
  void Click() {
    QWidget* drawing = static_cast<RufflePlayerControl&>(*control_).view()->focusProxy();
    ASSERT_NE(drawing, nullptr);
    const QPointF middle(drawing->width() / 2.0, drawing->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, middle, drawing->mapToGlobal(middle), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(drawing, &event);
    }
  }

  QMap<QString, QString> WaitForReports(const QStringList& steps) {
    ProcessEventsUntil(
        [&] { return std::all_of(steps.begin(), steps.end(), [&](const QString& step) { return reports_.contains(step); }); },
        std::chrono::seconds(60));
    return reports_;
  }

  QWidget window_;
  std::unique_ptr<FlashPlayerControl> control_;
  QMap<QString, QString> reports_;
};

TEST_F(MovieNetworkTest, AMovieReadsItsHostLoadsArtAndIsHeldToEachHostsPolicy) {
  using Transport = HttpsTestServer::Transport;
  HttpsTestServer home(Transport::PlainHttp, 0, "127.0.0.1");
  HttpsTestServer art(Transport::PlainHttp, 0, "127.0.0.2");
  HttpsTestServer admitting(Transport::PlainHttp, 0, "127.0.0.3");
  HttpsTestServer refusing(Transport::PlainHttp, 0, "127.0.0.4");
  FlashGameServer game("127.0.0.1", "*");
  FlashGameServer closed("127.0.0.1", "1");
  game.setPolicyPorts(std::to_string(game.port()));
  closed.setPolicyPorts(std::to_string(game.port()));  // its policy admits the other server only

  art.serve("/art.png", SmallPng());
  admitting.serve("/crossdomain.xml", PolicyAdmitting("127.0.0.1"));
  AnswerPost(admitting);
  refusing.serve("/crossdomain.xml", PolicyAdmitting("*.example.com"));
  AnswerPost(refusing);
  home.serve("/config.xml",
             QStringLiteral(R"(<config><probe asset="%1" allowedPost="%2" deniedPost="%3" )"
                            R"(socketHost="127.0.0.1" socketPort="%4" refusedPort="%5" )"
                            R"(page="https://pay.game.vn/top-up"/></config>)")
                 .arg(art.url("/art.png"), admitting.url("/post"), refusing.url("/post"))
                 .arg(game.port())
                 .arg(closed.port())
                 .toStdString());

  Play(home);
  const QMap<QString, QString> reports = WaitForReports(
      {"config", "asset", "allowedPost", "deniedPost", "socket", "refusedSocket"});
  EXPECT_EQ(reports.value("config"), "ok");
  EXPECT_EQ(reports.value("asset"), "16x8");
  EXPECT_EQ(reports.value("allowedPost"), "got:Xin chào");
  // The player can raise only an IO error for a refused request; what matters is that the host
  // never heard it.
  EXPECT_EQ(reports.value("deniedPost"), "ioError");
  EXPECT_EQ(refusing.requestCount("/post"), 0);
  EXPECT_EQ(reports.value("socket"), "data:PONG 1");
  EXPECT_EQ(reports.value("refusedSocket"), "connect,close");
  EXPECT_TRUE(closed.lines().empty());
  // The hosts were asked as the Flash Player asked them, never with the page's origin.
  for (const RecordedRequest& request : home.requests()) {
    EXPECT_EQ(request.headers.count("Origin"), 0U) << request.path;
  }
  EXPECT_EQ(art.requestCount("/crossdomain.xml"), 1);
}

TEST_F(MovieNetworkTest, APageTheMovieOpensReachesTheBrowserOnlyFromTheUsersClick) {
  ScopedShell shell;
  HttpsTestServer home(HttpsTestServer::Transport::PlainHttp, 0, "127.0.0.1");
  home.serve("/config.xml", R"(<config><probe page="https://pay.game.vn/top-up"/></config>)");

  Play(home);
  WaitForReports({"unasked"});
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_TRUE(shell->opened().isEmpty());

  Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !shell->opened().isEmpty(); }));
  EXPECT_EQ(shell->opened(), QStringList{"https://pay.game.vn/top-up"});
}

}  // namespace
}  // namespace vintra

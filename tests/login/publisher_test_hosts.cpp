/*
 * Sets up the answers of the two local HTTPS servers: a login post that redirects from the SSO
 * server to the ID server, and a game-key page that answers at once or waits at a GameKeyGate. The
 * handlers run after the method that registered them has returned, so they capture their data by
 * value. The gate's state is read and written under its mutex.
 */
#include "login/publisher_test_hosts.h"

namespace vintra {

namespace {

QString HostOf(const HttpsTestServer& server) {
  return QStringLiteral("127.0.0.1:%1").arg(server.port());
}

}  // namespace

// The addresses need the servers' ports, so the class must go on declaring sso and id before
// config.
PublisherTestHosts::PublisherTestHosts()
    : config{HostOf(id), HostOf(sso), kApiKey, kCaptchaToken, kTrack,
             id.url("/game/%1/config.xml"), id.url("/captcha?token={token}&u={username}")} {}

void PublisherTestHosts::redirectLoginTo(const std::string& target,
                                         const std::vector<std::string>& cookies) {
  const std::string location = id.url("").toStdString() + target;
  // The page is registered by path alone: "/login-game?mess=succ" gives "/login-game". Without a
  // query, split is npos and substr returns the whole target.
  const std::size_t split = target.find('?');
  const std::string path = target.substr(0, split);
  sso.on("POST", "/alogin",
         [location, cookies](const httplib::Request&, httplib::Response& response) {
           if (!cookies.empty()) response.set_header("Set-Cookie", cookies.front() + "; Path=/");
           response.set_redirect(location, 302);
         });
  id.on("GET", path, [cookies](const httplib::Request&, httplib::Response& response) {
    // Starts at 1 because the SSO answer has already set the first cookie.
    for (std::size_t i = 1; i < cookies.size(); ++i) {
      response.set_header("Set-Cookie", cookies[i] + "; Path=/");
    }
    response.set_content("<html>done</html>", "text/html");
  });
}

void PublisherTestHosts::answerGameKey(const std::string& body) {
  id.on("GET", "/play-game", [body](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, "application/json");
  });
}

void PublisherTestHosts::answerGameKeyAfter(const GameKeyGate& gate, const std::string& body) {
  // The handler shares ownership of the state, so the state stays valid even after the gate object
  // is gone.
  id.on("GET", "/play-game",
        [state = gate.state_, body](const httplib::Request&, httplib::Response& response) {
          std::unique_lock guard(state->lock);
          ++state->arrived;
          // Waiting releases the lock, so arrived() and open() can proceed meanwhile. A request
          // that comes after the opening passes at once.
          state->opened.wait(guard, [&] { return state->open; });
          response.set_content(body, "application/json");
        });
}

int GameKeyGate::arrived() const {
  const std::lock_guard guard(state_->lock);
  return state_->arrived;
}

void GameKeyGate::open() {
  {
    const std::lock_guard guard(state_->lock);
    state_->open = true;
  }
  // Wakes all waiters, since several requests may be held at the gate.
  state_->opened.notify_all();
}

}  // namespace vintra

#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "login/publisher_config.h"
#include "support/https_test_server.h"

namespace vintra {

// Points the publisher's values at the given config for the life of the guard, then puts the
// previous ones back.
class ScopedPublisherConfig {
 public:
  explicit ScopedPublisherConfig(const PublisherConfig& config)
      : previous_(CurrentPublisherConfig()) {
    SetPublisherConfig(config);
  }
  ~ScopedPublisherConfig() { SetPublisherConfig(previous_); }
  ScopedPublisherConfig(const ScopedPublisherConfig&) = delete;
  ScopedPublisherConfig& operator=(const ScopedPublisherConfig&) = delete;

 private:
  PublisherConfig previous_;
};

// A gate that the game-key page waits at before it answers, so that a test can act while a
// request is out. Opened on destruction at the latest, so no server thread is left waiting.
class GameKeyGate {
 public:
  GameKeyGate() = default;
  ~GameKeyGate() { open(); }
  GameKeyGate(const GameKeyGate&) = delete;
  GameKeyGate& operator=(const GameKeyGate&) = delete;

  // How many requests have reached the page so far.
  int arrived() const;
  void open();

 private:
  friend class PublisherTestHosts;
  struct State {
    mutable std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    int arrived = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Two local HTTPS servers standing in for the publisher's SSO and ID hosts, for answers the
// publisher sandbox never gives. Both certificates are pinned and the publisher's values point at
// the servers while the object lives.
class PublisherTestHosts {
 public:
  static constexpr char kApiKey[] = "0123456789abcdef0123456789abcdef";
  static constexpr char kCaptchaToken[] = "fedcba9876543210fedcba9876543210";
  static constexpr char kTrack[] = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY";

  PublisherTestHosts();

  // The login post answers with a redirect to the ID host's `target` (path and query); the SSO
  // host sets the first cookie and the ID host's page the others, in order.
  void redirectLoginTo(const std::string& target, const std::vector<std::string>& cookies = {});
  // The game-key page answers this body.
  void answerGameKey(const std::string& body);
  // The game-key page answers this body once the gate is open.
  void answerGameKeyAfter(const GameKeyGate& gate, const std::string& body);

  HttpsTestServer sso;
  HttpsTestServer id;
  const PublisherConfig config;

 private:
  ScopedTlsPin ssoPin_{sso};
  ScopedTlsPin idPin_{id};
  ScopedPublisherConfig scopedConfig_{config};
};

}  // namespace vintra

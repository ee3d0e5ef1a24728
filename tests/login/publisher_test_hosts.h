#pragma once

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

  HttpsTestServer sso;
  HttpsTestServer id;
  const PublisherConfig config;

 private:
  ScopedTlsPin ssoPin_{sso};
  ScopedTlsPin idPin_{id};
  ScopedPublisherConfig scopedConfig_{config};
};

}  // namespace vintra

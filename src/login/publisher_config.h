#pragma once

#include <QString>

#include "base/settings.h"

namespace vintra {

// Where the publisher's login and game-key pages live, and the fixed values its login form
// carries. A host may carry a port ("127.0.0.1:45123").
struct PublisherConfig {
  QString idHost;        // login page and server-game page
  QString ssoHost;       // where the login form is posted
  QString apiKey;        // 32 lower-case hexadecimal characters
  QString captchaToken;  // 32 lower-case hexadecimal characters, sent with a captcha only
  QString track;         // the opaque value of the return addresses, 32 characters of Base64
  QString gameConfigUrl;  // the game host's configuration document of a server, "%1" its id
  // The captcha picture of the login form's token, with the placeholders {idHost}, {token} and
  // {username}.
  QString captchaImageUrl;
  bool operator==(const PublisherConfig&) const = default;
};

// The publisher values of the settings ("publisher.*").
PublisherConfig PublisherConfigFrom(const Settings& settings);

// The values the exchanges use: the process settings' until replaced. Any thread may read them.
PublisherConfig CurrentPublisherConfig();
// Replaces the values for the rest of the run (tests and local sandboxes point them elsewhere).
void SetPublisherConfig(const PublisherConfig& config);

// The captcha picture's address with the ID host and the token in place; the login page puts in
// the user name ({username}) as the player types it.
QString CaptchaImageAddress(const PublisherConfig& config);

}  // namespace vintra

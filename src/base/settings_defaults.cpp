#include "base/settings_defaults.h"

#include <array>

namespace vintra {

namespace {

constexpr int kAes128 = 16;
constexpr int kAes256 = 32;
constexpr int kVector = 16;
constexpr int kFormValue = 16;  // a fixed value of the publisher's login form
constexpr int kText = 0;

constexpr auto kSettings = std::to_array<SettingDefinition>({
    // Each kind of protected text has its own key and initialisation vector.
    {"log.key", "6fb5864eda3b5631b4dc9601e71b3e39", kAes128},
    {"log.vector", "da4452f2ee9291d8bf07a43def4bf007", kVector},
    {"data.key", "974beecda423150707d06553953dbd57", kAes128},
    {"data.vector", "5365425d7379b9aa24750723c3d3e612", kVector},
    {"setup.request.key", "19e8ba8e16934e16c9b8a492fcb3ad1e", kAes128},
    {"setup.request.vector", "5c7a9fa7499771386dc49ab0de649042", kVector},
    {"setup.answer.key", "c842272f7cf6f94ffb0eb63a3daf752c", kAes128},
    {"setup.answer.vector", "9a4fa379d21a7732515863aa5b0d8f6b", kVector},
    {"account.request.key", "84cf8af99c9d5f871454c95f59d9aa3b", kAes128},
    {"account.request.vector", "b2b6f6b5d47c448de727a00c08c05615", kVector},
    {"movie.key", "8f722b5519eb1f8b24c8f5c8b6a7371403ae095e539e6fd25c08bec2d4159719", kAes256},
    {"movie.vector", "0fc8324c48b8bcd417dbdf13c542baa1", kVector},

    // Fixed texts that only ever appear inside the account checksums.
    {"service.providerLabel", "ZACC", kText},
    {"service.addLabel", "ADD_ACCOUNT", kText},
    {"service.removeLabel", "REMOVE_ACCOUNT", kText},

    // The remote service: its base address (API and pages alike) and, for a self-hosted service,
    // the SHA-256 fingerprint of its certificate (empty: only the system's trusted CAs).
    {"service.baseUrl", "https://127.0.0.1:8443", kText},
    {"service.pinnedSha256", "", kText},
    {"admin.contactUrl", "https://127.0.0.1:8443/contact", kText},

    {"http.userAgent",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/107.0.0.0 Safari/537.36 Edg/107.0.1418.28 VoreZaziri/2.0",
     kText},
    // How long an HTTP request may go without receiving any data before it is given up.
    {"http.readTimeoutMs", "30000", kText},

    // The publisher's login: its ID host (login and server-game pages) and SSO host (where the
    // login form goes), each optionally with ":port"; the application key and captcha token of the
    // login form; the opaque track value of its return addresses; and, for a self-hosted
    // publisher, the SHA-256 fingerprint of the certificate of both hosts (empty: only the
    // system's trusted CAs).
    {"publisher.idHost", "id.zing.vn", kText},
    {"publisher.ssoHost", "sso3.zing.vn", kText},
    {"publisher.apiKey", "ea0e2831c91bb916e3f28f3ce8751cd4", kFormValue},
    {"publisher.captchaToken", "0a72db6649c3ba868a33599a69d03d93", kFormValue},
    {"publisher.track", "kM7W1BjsT311fk2tZltXaKE8xj8Q5c4I", kText},
    {"publisher.pinnedSha256", "", kText},
    // The game host's "config.xml" of a server, the movie's "config": "%1" is the server id.
    {"publisher.gameConfigUrl", "https://s%1.gn.zing.vn/config.xml", kText},
    {"publisher.captchaImageUrl", "https://{idHost}/captcha?token={token}&u={username}", kText},

    // The longest turn time the game menu's "Tối đa" sends, in seconds.
    {"game.turnTimeMaximum", "7", kText},
    // The ports of its game host that a game movie may open sockets to (when the host's socket
    // policy admits it), besides the hosts and ports its configuration names.
    {"game.socketPorts", "1024-65535", kText},
    // The plain game movie that the development switch -local plays.
    {"game.developmentMovie", "DDTLoader.swf", kText},

    // The folder of the Flash player code (empty: "flash-player" beside the program).
    {"player.codeFolder", "", kText},

    // The product's web address, drawn as the watermark of the game window's screenshots.
    {"product.url", "https://vintra.vn", kText},
});

}  // namespace

std::span<const SettingDefinition> settingDefinitions() { return kSettings; }

}  // namespace vintra

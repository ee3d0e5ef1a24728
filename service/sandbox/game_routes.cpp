/*
 * Hands out game keys and answers the pages that use them. A launcher first asks /play-game, which
 * checks the request, the login and the server, stores a new key and returns an address holding
 * it; opening that address looks the key up again. The configuration document is independent of
 * keys and is built from the stored server. The handlers share no state of their own: everything
 * passes through the context and its store.
 */
#include "service/sandbox/game_routes.h"

#include <QStringList>
#include <QUrl>

#include "service/api/json_answer.h"
#include "service/sandbox/request_checks.h"
#include "service/sandbox/sandbox_page.h"
#include "service/sandbox/server_config_xml.h"
#include "service/storage/service_key.h"

namespace vintra::service {

namespace {

// The group takes exactly one path segment, so an id cannot hold a "/"; the handlers read it as
// matches[1].
constexpr char kGamePath[] = R"(/game/([^/]+)/play)";
constexpr char kConfigPath[] = R"(/game/([^/]+)/config\.xml)";

std::optional<GameServer> FindServer(ServiceStore& store, const QString& id) {
  for (const GameServer& server : store.servers()) {
    if (server.id == id) return server;
  }
  return std::nullopt;
}

QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The checks run from the request itself to the login, then the server, and the first that fails
// decides the answer. A key is made and stored only after they have all passed, so a refused
// request leaves no key behind.
Json GameKeyAnswer(SandboxContext& context, const HttpRequest& request) {
  if (const std::optional<std::string> refused = GameKeyRefusal(context, request)) {
    return {{"ret", -1}, {"msg", "Refused: " + *refused}};
  }
  const QString token = QString::fromStdString(request.cookie(kSessionCookie));
  // An absent or empty cookie counts as not logged in without asking the store.
  const std::optional<QString> username =
      token.isEmpty() ? std::nullopt : context.store.sandboxSessionUser(token);
  if (!username) return {{"ret", -3}, {"msg", "Not logged in"}};
  const QString serverId = QString::fromStdString(request.param("_svid"));
  const std::optional<GameServer> server = FindServer(context.store, serverId);
  if (!server) return {{"ret", 0}, {"msg", "Unknown server"}};
  if (server->maintenance) return {{"ret", 9}, {"msg", "Server in maintenance"}};
  const QString key = NewServiceKey();
  // The key is stored with its user and server before its address is sent, because both the game
  // page and the socket's LOGIN check it against the store.
  context.store.addSandboxGameKey({key, *username, serverId});
  // The three values go into one arg() call, which fills all markers in a single pass. An id "s 1"
  // is encoded as "s%201", and chained calls could take that "%20" for a marker.
  const QString url = context.idAddress(QStringLiteral("/game/%1/play?user=%2&key=%3&sandbox=1")
                                            .arg(Encoded(serverId), Encoded(*username), key));
  return {{"ret", 1}, {"url", url.toStdString()}, {"msg", "OK"}};
}

void AnswerGamePage(SandboxContext& context, const HttpRequest& request, HttpAnswer& response) {
  const QString serverId = QString::fromStdString(request.matches[1]);
  const std::optional<SandboxGameKey> gameKey =
      context.store.sandboxGameKey(QString::fromStdString(request.param("key")));
  // A key is bound to its server: one made for server 5 but opened under /game/7/play is refused
  // just like an unknown key.
  if (!gameKey || gameKey->serverId != serverId) {
    AnswerSandboxPage(response, QStringLiteral("Unknown game key"),
                      QStringLiteral("This game key was not handed out for this server."), 403);
    return;
  }
  AnswerSandboxPage(response, QStringLiteral("Game server %1").arg(serverId),
                    QStringLiteral("Game key accepted for %1. The game itself runs in Vintra.")
                        .arg(gameKey->username));
}

void AnswerConfig(SandboxContext& context, const HttpRequest& request, HttpAnswer& response) {
  const std::optional<GameServer> server =
      FindServer(context.store, QString::fromStdString(request.matches[1]));
  if (!server) {
    AnswerSandboxPage(response, QStringLiteral("Unknown server"),
                      QStringLiteral("There is no game server with this id."), 404);
    return;
  }
  response.setContent(ServerConfigXml(*server, context.idAddress(QStringLiteral("/")),
                                      {context.gameSocketAddress, context.gameSocketPort}),
                      "application/xml; charset=utf-8");
}

}  // namespace

// The handlers keep a reference to the context, so it must outlive the route table.
void AddGameRoutes(RouteTable& routes, SandboxContext& context) {
  routes.get("/play-game", [&context](const HttpRequest& request, HttpAnswer& response) {
    AnswerJson(response, GameKeyAnswer(context, request));
  });
  routes.get(kGamePath, [&context](const HttpRequest& request, HttpAnswer& response) {
    AnswerGamePage(context, request, response);
  });
  routes.get(kConfigPath, [&context](const HttpRequest& request, HttpAnswer& response) {
    AnswerConfig(context, request, response);
  });
}

}  // namespace vintra::service

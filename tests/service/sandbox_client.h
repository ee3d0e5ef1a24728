#pragma once

#include <httplib.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "codec/json_lookup.h"
#include "login/publisher_config.h"
#include "net/vintra_id_http.h"
#include "service/running_service.h"

namespace vintra::service::test {

// The launcher's two publisher exchanges against a RunningService's sandbox, built by the
// launcher's own request code (login_request.h, game_key.h) with its HTTP client (redirects
// followed, certificates pinned).

// The publisher values of the settings (the ones the sandbox expects), pointed at a sandbox's two
// hosts ("address:port"): a RunningService's, or those a service program printed.
PublisherConfig SandboxPublisherConfig(const QString& idHost, const QString& ssoHost);
PublisherConfig SandboxPublisherConfig(const RunningService& service);

// The login form as the launcher builds it: seven fields, and token + imgcode with a captcha.
TVintraIdHTTP::FormFields SandboxLoginForm(const RunningService& service, const QString& name,
                                           const QString& password,
                                           const QString& captcha = QString());

// Where a login post ended and the cookies it left ("name=value", in arrival order).
struct SandboxLoginReply {
  QString lastUrl;
  QStringList cookies;
};

// A change to the client after the launcher prepared it, to send what the launcher would not.
using ClientChange = std::function<void(TVintraIdHTTP&)>;

SandboxLoginReply PostSandboxLogin(const RunningService& service,
                                   const TVintraIdHTTP::FormFields& form,
                                   const ClientChange& change = {});
SandboxLoginReply LogInToSandbox(const RunningService& service, const QString& name,
                                 const QString& password, const QString& captcha = QString());
SandboxLoginReply LogInToSandbox(const PublisherConfig& sandbox, const QString& name,
                                 const QString& password, const QString& captcha = QString());

// GET /play-game for the server with the cookies, as the launcher sends it; the JSON answer.
Json RequestGameKey(const RunningService& service, const QString& serverId,
                    const QStringList& cookies, const ClientChange& change = {});
Json RequestGameKey(const PublisherConfig& sandbox, const QString& serverId,
                    const QStringList& cookies, const ClientChange& change = {});

// The game key in the address of a /play-game answer that handed one out.
QString GameKeyOf(const Json& answer);

// Logs the account in and asks for a game key for the server, as the launcher does; the key.
QString HandedOutGameKey(const RunningService& service, const QString& name,
                         const QString& password, const QString& serverId);

// A GET that follows no redirect, to see each answer of a chain as it is (the certificate is
// not checked: these are our own loopback hosts). host is "address:port".
httplib::Result UnfollowedGet(const QString& host, const std::string& pathAndQuery,
                              const httplib::Headers& headers = {});

// The characters drawn by the text elements of a captcha picture, in order.
QString DrawnText(const QByteArray& svg);

// "https://<host>" + path for each of the sandbox's hosts.
QString IdAddress(const RunningService& service, const QString& path);
QString SsoAddress(const RunningService& service, const QString& path);

}  // namespace vintra::service::test

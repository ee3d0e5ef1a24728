/*
 * Plays the launcher's side of the publisher login and the game key request against a sandbox.
 * Overloads taking a RunningService turn it into a PublisherConfig and share one implementation
 * with those that take a config. A login yields the final address and the cookies; the cookies are
 * then handed to the game key request, which runs on a client of its own. UnfollowedGet() uses
 * httplib instead, to show single answers of a redirect chain.
 */
#include "service/sandbox_client.h"

#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "base/settings.h"
#include "login/game_key.h"
#include "login/login_request.h"

namespace vintra::service::test {

PublisherConfig SandboxPublisherConfig(const QString& idHost, const QString& ssoHost) {
  // Only the hosts are replaced; the other publisher values stay those of the settings.
  PublisherConfig config = PublisherConfigFrom(Settings::instance());
  config.idHost = idHost;
  config.ssoHost = ssoHost;
  return config;
}

PublisherConfig SandboxPublisherConfig(const RunningService& service) {
  return SandboxPublisherConfig(service.sandboxIdHost(), service.sandboxSsoHost());
}

TVintraIdHTTP::FormFields SandboxLoginForm(const RunningService& service, const QString& name,
                                           const QString& password, const QString& captcha) {
  return LoginFormFields(name, password, captcha, SandboxPublisherConfig(service));
}

namespace {

SandboxLoginReply PostLogin(const PublisherConfig& config, const TVintraIdHTTP::FormFields& form,
                            const ClientChange& change) {
  TVintraIdHTTP client;
  PrepareLoginClient(client, config);
  // The change comes after the preparation, so it can override what the launcher set, and before
  // the post, so it still takes effect. An empty function would throw when called, hence the test.
  if (change) change(client);
  client.PostForm(LoginPostAddress(config), form);
  // LastUrl() and the cookies are read after the post, when the redirects have been followed.
  SandboxLoginReply reply{client.LastUrl(), {}};
  for (const HttpCookie& cookie : client.Cookies())
    reply.cookies.append(cookie.name + u'=' + cookie.value);
  return reply;
}

}  // namespace

SandboxLoginReply PostSandboxLogin(const RunningService& service,
                                   const TVintraIdHTTP::FormFields& form,
                                   const ClientChange& change) {
  return PostLogin(SandboxPublisherConfig(service), form, change);
}

SandboxLoginReply LogInToSandbox(const RunningService& service, const QString& name,
                                 const QString& password, const QString& captcha) {
  return LogInToSandbox(SandboxPublisherConfig(service), name, password, captcha);
}

SandboxLoginReply LogInToSandbox(const PublisherConfig& sandbox, const QString& name,
                                 const QString& password, const QString& captcha) {
  // The empty braces are a ClientChange without a target, so the form goes out as the launcher
  // would send it.
  return PostLogin(sandbox, LoginFormFields(name, password, captcha, sandbox), {});
}

Json RequestGameKey(const RunningService& service, const QString& serverId,
                    const QStringList& cookies, const ClientChange& change) {
  return RequestGameKey(SandboxPublisherConfig(service), serverId, cookies, change);
}

Json RequestGameKey(const PublisherConfig& config, const QString& serverId,
                    const QStringList& cookies, const ClientChange& change) {
  // This client knows nothing of the login, so the session reaches it only through the cookies
  // passed in.
  TVintraIdHTTP client;
  PrepareGameKeyClient(client, config, cookies);
  if (change) change(client);
  return ParseJson(client.Get(GameKeyAddress(config.idHost, serverId)).toStdString());
}

httplib::Result UnfollowedGet(const QString& host, const std::string& pathAndQuery,
                              const httplib::Headers& headers) {
  const qsizetype colon = host.lastIndexOf(u':');
  httplib::SSLClient client(host.left(colon).toStdString(), host.mid(colon + 1).toInt());
  // The pins in TlsTrust serve the launcher's client; httplib does not consult them.
  client.enable_server_certificate_verification(false);
  client.set_follow_location(false);
  return client.Get(pathAndQuery.c_str(), headers);
}

QString IdAddress(const RunningService& service, const QString& path) {
  return QStringLiteral("https://") + service.sandboxIdHost() + path;
}

QString SsoAddress(const RunningService& service, const QString& path) {
  return QStringLiteral("https://") + service.sandboxSsoHost() + path;
}

QString DrawnText(const QByteArray& svg) {
  QXmlStreamReader reader(svg);
  QString drawn;
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement &&
        reader.name() == QLatin1String("text")) {
      // Reads up to the closing tag and decodes entities, so &lt; comes back as <. By default a
      // child element inside the text is an error.
      drawn += reader.readElementText();
    }
  }
  // A parse error becomes part of the returned text, so a comparison with the expected characters
  // fails and shows the reason.
  return reader.hasError() ? QStringLiteral("malformed: ") + reader.errorString() : drawn;
}

// Only for an answer that carries a url. An address without a key parameter gives an empty string.
QString GameKeyOf(const Json& answer) {
  const QUrl url(QString::fromStdString(answer["url"].get<std::string>()));
  return QUrlQuery(url).queryItemValue(QStringLiteral("key"));
}

// The account and the server must have been added to the service beforehand.
QString HandedOutGameKey(const RunningService& service, const QString& name,
                         const QString& password, const QString& serverId) {
  const QStringList cookies = LogInToSandbox(service, name, password).cookies;
  return GameKeyOf(RequestGameKey(service, serverId, cookies));
}

}  // namespace vintra::service::test

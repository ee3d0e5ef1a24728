#include "service/sandbox_client.h"

namespace vintra::service::test {

namespace {

// The fixed values of the launcher's form; the sandbox checks only that they are there.
constexpr char kApiKey[] = "0123456789abcdef0123456789abcdef";
constexpr char kCaptchaToken[] = "fedcba9876543210fedcba9876543210";
constexpr char kTrack[] = "U2FuZGJveFRyYWNrVmFsdWUwMTIzNDU=";

}  // namespace

TVintraIdHTTP::FormFields SandboxLoginForm(const RunningService& service, const QString& name,
                                           const QString& password, const QString& captcha) {
  const QString track = QLatin1String(kTrack);
  TVintraIdHTTP::FormFields form = {
      {"u", name},
      {"p", password},
      {"u1", IdAddress(service, QStringLiteral("/server-game?track=") + track)},
      {"fp", IdAddress(service, QStringLiteral("/login-game?track=") + track)},
      {"apikey", QLatin1String(kApiKey)},
      {"pid", "565"},
      {"sendbtn", "+"}};
  if (!captcha.isEmpty()) {
    form.append({"token", QLatin1String(kCaptchaToken)});
    form.append({"imgcode", captcha});
  }
  return form;
}

SandboxLoginReply PostSandboxLogin(const RunningService& service,
                                   const TVintraIdHTTP::FormFields& form) {
  TVintraIdHTTP client;
  client.SetHeader(QStringLiteral("Origin"), IdAddress(service, QString()));
  client.SetHeader(QStringLiteral("Referer"), IdAddress(service, QStringLiteral("/login-game")));
  client.PostForm(SsoAddress(service, QStringLiteral("/alogin")), form);
  SandboxLoginReply reply{client.LastUrl(), {}};
  for (const HttpCookie& cookie : client.Cookies())
    reply.cookies.append(cookie.name + u'=' + cookie.value);
  return reply;
}

SandboxLoginReply LogInToSandbox(const RunningService& service, const QString& name,
                                 const QString& password, const QString& captcha) {
  return PostSandboxLogin(service, SandboxLoginForm(service, name, password, captcha));
}

Json RequestGameKey(const RunningService& service, const QString& serverId,
                    const QStringList& cookies) {
  TVintraIdHTTP client;
  for (const QString& cookie : cookies) {
    client.AddCookie(cookie, QStringLiteral("http://") + service.sandboxIdHost());
  }
  return ParseJson(client
                       .Get(IdAddress(service, QStringLiteral("/play-game?_svid=") + serverId +
                                                   QStringLiteral("&mode=keep&checkAgree=True")))
                       .toStdString());
}

httplib::Result UnfollowedGet(const QString& host, const std::string& pathAndQuery) {
  const qsizetype colon = host.lastIndexOf(u':');
  httplib::SSLClient client(host.left(colon).toStdString(), host.mid(colon + 1).toInt());
  client.enable_server_certificate_verification(false);
  client.set_follow_location(false);
  return client.Get(pathAndQuery.c_str());
}

QString IdAddress(const RunningService& service, const QString& path) {
  return QStringLiteral("https://") + service.sandboxIdHost() + path;
}

QString SsoAddress(const RunningService& service, const QString& path) {
  return QStringLiteral("https://") + service.sandboxSsoHost() + path;
}

}  // namespace vintra::service::test

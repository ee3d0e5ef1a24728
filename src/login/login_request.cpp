/*
 * Supplies the parts of the publisher login request: form fields, target address and headers.
 * Nothing is sent here; a caller prepares the client, then posts the fields to LoginPostAddress.
 * The form goes to the SSO host, while the addresses inside it and the headers name the ID host.
 */
#include "login/login_request.h"

#include "base/process_settings.h"

namespace vintra {

namespace {

QString IdAddress(const PublisherConfig& config, const QString& path) {
  return QStringLiteral("https://") + config.idHost + path;
}

}  // namespace

TVintraIdHTTP::FormFields LoginFormFields(const QString& name, const QString& password,
                                          const QString& captcha, const PublisherConfig& config) {
  TVintraIdHTTP::FormFields fields = {
      {QStringLiteral("u"), name},
      {QStringLiteral("p"), password},
      {QStringLiteral("u1"),
       IdAddress(config, QStringLiteral("/server-game?track=") + config.track)},
      {QStringLiteral("fp"),
       IdAddress(config, QStringLiteral("/login-game?track=") + config.track)},
      {QStringLiteral("apikey"), config.apiKey},
      {QStringLiteral("pid"), QStringLiteral("565")},
      {QStringLiteral("sendbtn"), QStringLiteral("+")},
  };
  // The token goes only together with a typed text: an empty captcha leaves seven fields, a filled
  // one makes nine.
  if (!captcha.isEmpty()) {
    fields.append({QStringLiteral("token"), config.captchaToken});
    fields.append({QStringLiteral("imgcode"), captcha});
  }
  return fields;
}

QString LoginPostAddress(const PublisherConfig& config) {
  return QStringLiteral("https://") + config.ssoHost + QStringLiteral("/alogin");
}

void PrepareLoginClient(TVintraIdHTTP& client, const PublisherConfig& config) {
  client.SetHeader(QStringLiteral("User-Agent"), ZingUserAgent());
  // The empty path gives the bare https origin, whereas Referer names the login page itself,
  // without the track parameter that `fp` carries.
  client.SetHeader(QStringLiteral("Origin"), IdAddress(config, QString()));
  client.SetHeader(QStringLiteral("Referer"), IdAddress(config, QStringLiteral("/login-game")));
}

}  // namespace vintra

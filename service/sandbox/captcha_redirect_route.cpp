#include "service/sandbox/captcha_redirect_route.h"

#include <QUrl>

#include "service/sandbox/publisher_sandbox.h"

namespace vintra::service {

void AddPublisherCaptchaRoute(httplib::Server& server, PublisherSandbox* sandbox) {
  server.Get("/api/publisher-captcha", [sandbox](const httplib::Request& request,
                                                 httplib::Response& response) {
    if (sandbox == nullptr) {
      response.status = 404;
      response.set_content("No publisher sandbox runs here", "text/plain");
      return;
    }
    const QString name =
        SandboxAccounts::NameOf(QString::fromStdString(request.get_param_value("username")));
    response.set_redirect(
        QStringLiteral("https://%1/captcha?u=%2")
            .arg(sandbox->idHost(), QString::fromLatin1(QUrl::toPercentEncoding(name)))
            .toStdString());
  });
}

}  // namespace vintra::service

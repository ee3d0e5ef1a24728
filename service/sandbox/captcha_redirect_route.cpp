/*
 * Sends a browser from the main service to the captcha picture on the sandbox's own host, carrying
 * the account name along.
 */
#include "service/sandbox/captcha_redirect_route.h"

#include <QUrl>

#include "service/sandbox/publisher_sandbox.h"

namespace vintra::service {

void AddPublisherCaptchaRoute(RouteTable& routes, PublisherSandbox* sandbox) {
  routes.get("/api/publisher-captcha", [sandbox](const HttpRequest& request, HttpAnswer& response) {
    if (sandbox == nullptr) {
      response.status = 404;
      response.setContent("No publisher sandbox runs here", "text/plain");
      return;
    }
    const QString name = SandboxAccounts::NameOf(QString::fromStdString(request.param("username")));
    // Percent-encoding keeps the name one query value: "a&b" becomes "a%26b" and does not start a
    // second parameter.
    response.setRedirect(
        QStringLiteral("https://%1/captcha?u=%2")
            .arg(sandbox->idHost(), QString::fromLatin1(QUrl::toPercentEncoding(name)))
            .toStdString());
  });
}

}  // namespace vintra::service

#include "service/sandbox/id_login_routes.h"

#include "service/sandbox/captcha.h"
#include "service/sandbox/sandbox_page.h"

namespace vintra::service {

namespace {

QString LoginOutcomeText(const httplib::Request& request) {
  const std::string error = request.get_param_value("err");
  if (error == "2001") return QStringLiteral("Wrong user name or password (err 2001).");
  if (error == "2005")
    return QStringLiteral("Too many wrong passwords: captcha needed (err 2005).");
  if (request.get_param_value("mess") == "succ") return QStringLiteral("Logged in.");
  return QStringLiteral("No login in progress.");
}

}  // namespace

void AddIdLoginRoutes(httplib::Server& server, SandboxContext& context) {
  server.Get("/login-game", [](const httplib::Request& request, httplib::Response& response) {
    AnswerSandboxPage(response, QStringLiteral("Login"), LoginOutcomeText(request));
  });
  server.Get("/captcha", [&context](const httplib::Request& request, httplib::Response& response) {
    const std::optional<QString> text =
        context.accounts.captchaText(QString::fromStdString(request.get_param_value("u")));
    if (!text) {
      AnswerSandboxPage(response, QStringLiteral("Unknown account"),
                        QStringLiteral("There is no sandbox account of that name."), 404);
      return;
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(CaptchaSvg(*text).toStdString(), "image/svg+xml");
  });
}

}  // namespace vintra::service

#include "service/sandbox/sso_routes.h"

#include "service/sandbox/request_checks.h"
#include "service/sandbox/sandbox_page.h"

namespace vintra::service {

namespace {

QString Param(const HttpRequest& request, const char* name) {
  return QString::fromStdString(request.param(name));
}

const char* ResultText(SandboxLoginResult result) {
  switch (result) {
    case SandboxLoginResult::Success:
      return "succ";
    case SandboxLoginResult::WrongPassword:
      return "2001";
    case SandboxLoginResult::CaptchaRequired:
      return "2005";
  }
  return "2001";
}

void Redirect(HttpAnswer& response, const QString& address, int status) {
  response.setRedirect(address.toStdString(), status);
}

// Checks the form and logs in. Whatever the result, the way back to the ID host is a 307, as some
// sites answer a post: a client must not carry the form there. A refused request goes to the
// error page on this host instead (303, relative), and nothing is checked.
void CheckLogin(SandboxContext& context, const HttpRequest& request, HttpAnswer& response) {
  if (const std::optional<std::string> refused = LoginRefusal(context, request)) {
    // The refused part is one of our own field or header names: nothing to encode.
    Redirect(response, QStringLiteral("/alogin/error?refused=") + QString::fromStdString(*refused),
             303);
    return;
  }
  const SandboxLogin login =
      context.accounts.login(Param(request, "u"), Param(request, "p"), Param(request, "imgcode"));
  QString back = QStringLiteral("/sso-return?result=") + QLatin1String(ResultText(login.result));
  if (login.result == SandboxLoginResult::Success) {
    response.setHeader("Set-Cookie", std::string(kSsoCookie) + '=' +
                                         login.sessionToken.toStdString() +
                                         "; Path=/; Secure; HttpOnly");
    back += QStringLiteral("&ticket=") + login.sessionToken;
  }
  Redirect(response, context.idAddress(back), 307);
}

}  // namespace

void AddSsoRoutes(RouteTable& routes, SandboxContext& context) {
  // The form's address hands it on to where it is checked, with a relative 307 that keeps it.
  routes.post("/alogin", [](const HttpRequest&, HttpAnswer& response) {
    Redirect(response, QStringLiteral("/alogin/check"), 307);
  });
  routes.post("/alogin/check", [&context](const HttpRequest& request, HttpAnswer& response) {
    CheckLogin(context, request, response);
  });
  routes.get("/alogin/error", [](const HttpRequest& request, HttpAnswer& response) {
    AnswerSandboxPage(
        response, QStringLiteral("Login refused"),
        QStringLiteral("The login request's %1 is missing or not what the publisher's login page "
                       "sends. No password was checked.")
            .arg(Param(request, "refused")));
  });
}

}  // namespace vintra::service

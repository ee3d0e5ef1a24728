#include "service/sandbox/id_login_routes.h"

#include <QUrl>

#include "service/sandbox/captcha.h"
#include "service/sandbox/request_checks.h"
#include "service/sandbox/sandbox_page.h"
#include "service/storage/service_key.h"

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

void SetIdCookies(httplib::Response& response, const QString& token, const QString& username) {
  response.set_header("Set-Cookie", std::string(kSessionCookie) + '=' + token.toStdString() +
                                        "; Path=/; Secure; HttpOnly");
  response.set_header("Set-Cookie", std::string(kUserCookie) + '=' +
                                        QUrl::toPercentEncoding(username).toStdString() +
                                        "; Path=/; Secure");
}

// Where the SSO host sends a login back. A success with a ticket of a login session opens a
// session of this host; each known result goes on to the login-game page (301, relative).
void ReturnFromSso(SandboxContext& context, const httplib::Request& request,
                   httplib::Response& response) {
  if (HasContentTypeWithoutBody(request)) {
    AnswerSandboxPage(response, QStringLiteral("Refused"),
                      QStringLiteral("A request without a body names a Content-Type."), 400);
    return;
  }
  const std::string result = request.get_param_value("result");
  if (result == "succ") {
    const QString ticket = QString::fromStdString(request.get_param_value("ticket"));
    const std::optional<QString> username =
        ticket.isEmpty() ? std::nullopt : context.store.sandboxSessionUser(ticket);
    if (username) {
      const QString token = NewServiceKey();
      context.store.addSandboxSession(token, *username);
      SetIdCookies(response, token, *username);
      response.set_redirect("/login-game?mess=succ&sandbox=1", 301);
      return;
    }
  } else if (result == "2001" || result == "2005") {
    response.set_redirect("/login-game?err=" + result + "&sandbox=1", 301);
    return;
  }
  AnswerSandboxPage(response, QStringLiteral("Unknown login"),
                    QStringLiteral("The SSO host sent no login that this host knows."), 400);
}

}  // namespace

void AddIdLoginRoutes(httplib::Server& server, SandboxContext& context) {
  server.Get("/sso-return",
             [&context](const httplib::Request& request, httplib::Response& response) {
               ReturnFromSso(context, request, response);
             });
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
  // The login form goes to the SSO host only; a post here is a form (a password) carried on by a
  // redirect.
  server.Post(".*", [](const httplib::Request&, httplib::Response& response) {
    AnswerSandboxPage(response, QStringLiteral("Refused"),
                      QStringLiteral("The ID host takes no posts: the login form, password "
                                     "included, goes to the SSO host only."),
                      405);
  });
}

}  // namespace vintra::service

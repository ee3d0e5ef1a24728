/*
 * Finishes a login on the ID host. The SSO host sends the client to /sso-return with a result and,
 * on success, a ticket, which is the session token that SandboxAccounts::login stored.
 * ReturnFromSso looks the ticket up, opens a second session for this host and redirects to
 * /login-game, which only turns its query into a sentence and reads no session. The handlers hold
 * a reference to the shared context, so it must outlive the routes.
 */
#include "service/sandbox/id_login_routes.h"

#include <QUrl>

#include "service/sandbox/captcha.h"
#include "service/sandbox/request_checks.h"
#include "service/sandbox/sandbox_page.h"
#include "service/storage/service_key.h"

namespace vintra::service {

namespace {

// Goes by the query alone and looks at err before mess: "err=2001&mess=succ" reads as a wrong
// password.
QString LoginOutcomeText(const HttpRequest& request) {
  const std::string error = request.param("err");
  if (error == "2001") return QStringLiteral("Wrong user name or password (err 2001).");
  if (error == "2005")
    return QStringLiteral("Too many wrong passwords: captcha needed (err 2005).");
  if (request.param("mess") == "succ") return QStringLiteral("Logged in.");
  return QStringLiteral("No login in progress.");
}

// Browsers accept a cookie with the __Host- prefix only with Secure, Path=/ and no Domain, so
// these attributes must stay together. The user name is percent-encoded because a ";" in it would
// end the cookie value early.
void SetIdCookies(HttpAnswer& response, const QString& token, const QString& username) {
  response.setHeader("Set-Cookie", std::string(kSessionCookie) + '=' + token.toStdString() +
                                       "; Path=/; Secure; HttpOnly");
  response.setHeader("Set-Cookie", std::string(kUserCookie) + '=' +
                                       QUrl::toPercentEncoding(username).toStdString() +
                                       "; Path=/; Secure");
}

// Where the SSO host sends a login back. A success with a ticket of a login session opens a
// session of this host; each known result goes on to the login-game page (301, relative).
void ReturnFromSso(SandboxContext& context, const HttpRequest& request, HttpAnswer& response) {
  if (HasContentTypeWithoutBody(request)) {
    AnswerSandboxPage(response, QStringLiteral("Refused"),
                      QStringLiteral("A request without a body names a Content-Type."), 400);
    return;
  }
  const std::string result = request.param("result");
  if (result == "succ") {
    const QString ticket = QString::fromStdString(request.param("ticket"));
    // An empty ticket is not looked up; like an unknown one, it leaves username empty and falls
    // through to the 400 page at the end.
    const std::optional<QString> username =
        ticket.isEmpty() ? std::nullopt : context.store.sandboxSessionUser(ticket);
    if (username) {
      // This host gets a token of its own, so its cookie differs from the SSO host's, whose value
      // is the ticket.
      const QString token = NewServiceKey();
      context.store.addSandboxSession(token, *username);
      SetIdCookies(response, token, *username);
      response.setRedirect("/login-game?mess=succ&sandbox=1", 301);
      return;
    }
  } else if (result == "2001" || result == "2005") {
    // Here result can only be one of the two literals tested above, so it needs no encoding.
    response.setRedirect("/login-game?err=" + result + "&sandbox=1", 301);
    return;
  }
  AnswerSandboxPage(response, QStringLiteral("Unknown login"),
                    QStringLiteral("The SSO host sent no login that this host knows."), 400);
}

}  // namespace

void AddIdLoginRoutes(RouteTable& routes, SandboxContext& context) {
  routes.get("/sso-return", [&context](const HttpRequest& request, HttpAnswer& response) {
    ReturnFromSso(context, request, response);
  });
  routes.get("/login-game", [](const HttpRequest& request, HttpAnswer& response) {
    AnswerSandboxPage(response, QStringLiteral("Login"), LoginOutcomeText(request));
  });
  routes.get("/captcha", [&context](const HttpRequest& request, HttpAnswer& response) {
    const std::optional<QString> text =
        context.accounts.captchaText(QString::fromStdString(request.param("u")));
    if (!text) {
      AnswerSandboxPage(response, QStringLiteral("Unknown account"),
                        QStringLiteral("There is no sandbox account of that name."), 404);
      return;
    }
    // The text changes after failed attempts while the address stays the same, so a cached picture
    // could show one that no longer counts.
    response.setHeader("Cache-Control", "no-store");
    response.setContent(CaptchaSvg(*text).toStdString(), "image/svg+xml");
  });
  // The login form goes to the SSO host only; a post here is a form (a password) carried on by a
  // redirect.
  routes.post(".*", [](const HttpRequest&, HttpAnswer& response) {
    AnswerSandboxPage(response, QStringLiteral("Refused"),
                      QStringLiteral("The ID host takes no posts: the login form, password "
                                     "included, goes to the SSO host only."),
                      405);
  });
}

}  // namespace vintra::service

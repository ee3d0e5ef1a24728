#include "service/sandbox/sso_routes.h"

#include <QUrl>
#include <array>

#include "service/sandbox/sandbox_page.h"

namespace vintra::service {

namespace {

constexpr std::array kRequiredFields = {"u", "p", "u1", "fp", "apikey", "pid", "sendbtn"};
constexpr char kPublisherId[] = "565";

QString Param(const httplib::Request& request, const char* name) {
  return QString::fromStdString(request.get_param_value(name));
}

bool IsCompleteForm(const httplib::Request& request) {
  for (const char* field : kRequiredFields) {
    if (Param(request, field).isEmpty()) return false;
  }
  // A captcha text comes with the captcha token, or not at all.
  if (request.has_param("imgcode") != request.has_param("token")) return false;
  return Param(request, "pid") == QLatin1String(kPublisherId);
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

void Redirect(httplib::Response& response, const QString& address) {
  response.set_redirect(address.toStdString());
}

void SetLoginCookies(httplib::Response& response, const SandboxLogin& login) {
  response.set_header("Set-Cookie", std::string(kSessionCookie) + '=' +
                                        login.sessionToken.toStdString() +
                                        "; Path=/; Secure; HttpOnly");
  response.set_header("Set-Cookie", std::string(kUserCookie) + '=' +
                                        QUrl::toPercentEncoding(login.username).toStdString() +
                                        "; Path=/; Secure");
}

void PostLogin(SandboxContext& context, const httplib::Request& request,
               httplib::Response& response) {
  if (!IsCompleteForm(request)) {
    Redirect(response, context.ssoAddress(QStringLiteral("/alogin/error")));
    return;
  }
  const SandboxLogin login =
      context.accounts.login(Param(request, "u"), Param(request, "p"), Param(request, "imgcode"));
  if (login.result == SandboxLoginResult::Success) SetLoginCookies(response, login);
  Redirect(response, context.ssoAddress(QStringLiteral("/alogin/continue?result=") +
                                        QLatin1String(ResultText(login.result))));
}

// The last hop to the ID host. Only the three known results lead there; anything else is an
// error on this host, so the hop never sends a browser to an address a request chose.
void Continue(SandboxContext& context, const httplib::Request& request,
              httplib::Response& response) {
  const QString result = Param(request, "result");
  if (result == QLatin1String("succ")) {
    Redirect(response, context.idAddress(QStringLiteral("/login-game?mess=succ&sandbox=1")));
  } else if (result == QLatin1String("2001") || result == QLatin1String("2005")) {
    Redirect(response, context.idAddress(QStringLiteral("/login-game?err=") + result +
                                         QStringLiteral("&sandbox=1")));
  } else {
    Redirect(response, context.ssoAddress(QStringLiteral("/alogin/error")));
  }
}

}  // namespace

void AddSsoRoutes(httplib::Server& server, SandboxContext& context) {
  server.Post("/alogin", [&context](const httplib::Request& request, httplib::Response& response) {
    PostLogin(context, request, response);
  });
  server.Get("/alogin/continue",
             [&context](const httplib::Request& request, httplib::Response& response) {
               Continue(context, request, response);
             });
  server.Get("/alogin/error", [](const httplib::Request&, httplib::Response& response) {
    AnswerSandboxPage(response, QStringLiteral("Login form incomplete"),
                      QStringLiteral("The login form lacks a field or names another product. "
                                     "Nothing was checked."));
  });
}

}  // namespace vintra::service

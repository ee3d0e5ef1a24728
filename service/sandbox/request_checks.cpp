/*
 * Compares a request with what the publisher's pages send and names the first part that differs.
 * LoginRefusal and GameKeyRefusal build tables of expected values and pass them to FirstMismatch,
 * parameters before headers, so the order of the checks decides which name is reported when
 * several are wrong. The expected addresses contain the ID host's name, so the checks need
 * PublisherSandbox::bind() to have set it. Whether the password or the captcha text is right is
 * left to SandboxAccounts.
 */
#include "service/sandbox/request_checks.h"

#include <QString>
#include <vector>

#include "service/configured_values.h"

namespace vintra::service {

namespace {

constexpr char kPublisherId[] = "565";
// In a form body a bare "+" stands for a space, so a client has to send "%2B" for this value to
// arrive.
constexpr char kSendButton[] = "+";
constexpr char kFormType[] = "application/x-www-form-urlencoded";

// One value the request must carry exactly.
struct Expected {
  const char* name;
  QString value;
};

enum class Source { Parameter, Header };

QString ValueIn(const HttpRequest& request, Source source, const char* name) {
  return QString::fromStdString(source == Source::Parameter ? request.param(name)
                                                            : request.header(name));
}

std::optional<std::string> FirstMismatch(const HttpRequest& request, Source source,
                                         const std::vector<Expected>& expected) {
  for (const Expected& value : expected) {
    // The comparison is exact, case included: a Content-Type of
    // "application/x-www-form-urlencoded; charset=UTF-8" is refused for its suffix.
    if (ValueIn(request, source, value.name) != value.value) return value.name;
  }
  return std::nullopt;
}

// The User-Agent the launcher was told to use for the publisher.
QString PublisherUserAgent(const SandboxContext& context) {
  for (const auto& [name, value] :
       EffectiveValues(ValueTable::Urls, context.store, context.settings)) {
    if (name == QLatin1String("Zing_User_Agent")) return value;
  }
  return {};
}

QString Setting(const SandboxContext& context, const char* name) {
  return context.settings.text(QLatin1String(name));
}

std::optional<std::string> CaptchaRefusal(const SandboxContext& context,
                                          const HttpRequest& request) {
  // With neither field the form passes. A token alone names imgcode, and an imgcode whose token is
  // not the configured one names token.
  if (!request.hasParam("imgcode")) {
    return request.hasParam("token") ? std::optional<std::string>("imgcode") : std::nullopt;
  }
  if (ValueIn(request, Source::Parameter, "token") != Setting(context, "publisher.captchaToken")) {
    return "token";
  }
  return std::nullopt;
}

}  // namespace

// CheckLogin puts the returned name into an address without encoding it, so a name added to these
// tables must need none.
std::optional<std::string> LoginRefusal(const SandboxContext& context, const HttpRequest& request) {
  for (const char* typed : {"u", "p"}) {
    if (ValueIn(request, Source::Parameter, typed).isEmpty()) return typed;
  }
  const QString track = Setting(context, "publisher.track");
  const std::vector<Expected> fields = {
      {"u1", context.idAddress(QStringLiteral("/server-game?track=") + track)},
      {"fp", context.idAddress(QStringLiteral("/login-game?track=") + track)},
      {"apikey", Setting(context, "publisher.apiKey")},
      {"pid", QLatin1String(kPublisherId)},
      {"sendbtn", QLatin1String(kSendButton)},
  };
  if (auto refused = FirstMismatch(request, Source::Parameter, fields)) return refused;
  if (auto refused = CaptchaRefusal(context, request)) return refused;
  const std::vector<Expected> headers = {
      {"Origin", context.idAddress(QString())},
      {"Referer", context.idAddress(QStringLiteral("/login-game"))},
      {"User-Agent", PublisherUserAgent(context)},
      {"Content-Type", QLatin1String(kFormType)},
  };
  return FirstMismatch(request, Source::Header, headers);
}

std::optional<std::string> GameKeyRefusal(const SandboxContext& context,
                                          const HttpRequest& request) {
  const std::vector<Expected> parameters = {
      {"mode", QStringLiteral("keep")},
      {"checkAgree", QStringLiteral("True")},
  };
  if (auto refused = FirstMismatch(request, Source::Parameter, parameters)) return refused;
  // The server-game page itself is plain http.
  const QString pageOrigin = QStringLiteral("http://") + context.idHost;
  const std::vector<Expected> headers = {
      {"Origin", pageOrigin},
      {"Referer", pageOrigin + QStringLiteral("/server-game")},
      {"User-Agent", PublisherUserAgent(context)},
      {"X-Requested-With", QStringLiteral("XMLHttpRequest")},
  };
  if (auto refused = FirstMismatch(request, Source::Header, headers)) return refused;
  // The header's presence is refused whatever its value, so this cannot be a row of the table,
  // which tests for equality.
  if (request.hasHeader("Accept-Encoding")) return "Accept-Encoding";
  return std::nullopt;
}

bool HasContentTypeWithoutBody(const HttpRequest& request) {
  return request.body.empty() && request.hasHeader("Content-Type");
}

}  // namespace vintra::service

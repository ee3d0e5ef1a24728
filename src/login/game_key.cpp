/*
 * Covers both ends of the game-key request: the address, the client's headers and cookies, and the
 * reading of the answer. Sending it is left to the caller, who prepares the client first and
 * passes the parsed answer to GameKeyOutcomeFromAnswer.
 */
#include "login/game_key.h"

#include <QUrl>
#include <cstdint>

#include "base/process_settings.h"
#include "login/query_pairs.h"

namespace vintra {

namespace {

constexpr std::int32_t kRetSuccess = 1;
constexpr std::int32_t kRetRefused = -3;
constexpr std::int32_t kRetMaintenance = 9;

// The server-game page's own addresses use plain http.
QString PlainIdAddress(const PublisherConfig& config, const QString& path) {
  return QStringLiteral("http://") + config.idHost + path;
}

}  // namespace

QString GameKeyAddress(const QString& idHost, const QString& serverId) {
  // The two-argument arg fills both places in one pass, so a "%2F" from an encoded id is not taken
  // for a place marker.
  return QStringLiteral("https://%1/play-game?_svid=%2&mode=keep&checkAgree=True")
      .arg(idHost, QString::fromLatin1(QUrl::toPercentEncoding(serverId)));
}

void PrepareGameKeyClient(TVintraIdHTTP& client, const PublisherConfig& config,
                          const QStringList& cookies) {
  client.SetHeader(QStringLiteral("User-Agent"), ZingUserAgent());
  // The empty path leaves scheme and host without a trailing slash, the form an Origin header has.
  client.SetHeader(QStringLiteral("Origin"), PlainIdAddress(config, QString()));
  client.SetHeader(QStringLiteral("X-Requested-With"), QStringLiteral("XMLHttpRequest"));
  client.SetHeader(QStringLiteral("Referer"),
                   PlainIdAddress(config, QStringLiteral("/server-game")));
  client.SetHeader(QStringLiteral("Accept"), QStringLiteral("*/*"));
  client.ClearHeader(QStringLiteral("Accept-Encoding"));
  // The cookies are held as the ID host's https pages set them, so prefixed ones go along too.
  const QString receivedFrom = QStringLiteral("https://") + config.idHost + u'/';
  for (const QString& cookie : cookies) client.AddCookie(cookie, receivedFrom);
}

GameKeyOutcome GameKeyOutcomeFromAnswer(const Json& answer) {
  switch (Lookup<std::int32_t>(answer, "ret")) {
    case kRetSuccess: {
      // Read only on success, so a refusal or maintenance answer needs no `url`.
      const QString url = Lookup<QString>(answer, "url");
      // A query holding key=abc gives "abc". Success alone does not promise a key, so callers must
      // allow for an empty one.
      return {TZingAPIResult::Success,
              QueryValue(SplitQueryPairs(url), QStringLiteral("key")).value_or(QString())};
    }
    case kRetRefused:
      return {TZingAPIResult::WrongLogin, {}};
    case kRetMaintenance:
      return {TZingAPIResult::Maintainance, {}};
    default:
      return {TZingAPIResult::Unknown, {}};
  }
}

}  // namespace vintra

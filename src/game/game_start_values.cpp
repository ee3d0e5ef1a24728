/*
 * Builds the start-up variables handed to the game movie and the masked caption that shows the
 * player's name.
 */
#include "game/game_start_values.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "login/publisher_config.h"

namespace vintra {

QString GameFlashVars(const GameStartValues& values) {
  const QStringList fields = {
      QStringLiteral("user=") + values.username,
      QStringLiteral("key=") + values.gameKey,
      QStringLiteral("isGuest=False"),
      QStringLiteral("ua="),
      QStringLiteral("fbapp=false"),
      QStringLiteral("v=10950"),
      QStringLiteral("rand=") + QString::number(MillisecondsSince1899(values.now)),
      QStringLiteral("config=") + GameConfigAddress(values.serverId),
      QStringLiteral("desktopType=1"),
      QStringLiteral("autoClone=") + QString::number(values.autoClone),
  };
  return fields.join(QLatin1Char('&'));
}

// Days and time of day are counted apart from the local clock reading, so no time zone or daylight
// shift enters. 1899-12-31 01:00 gives 86400000 + 3600000 = 90000000.
qint64 MillisecondsSince1899(const QDateTime& local) {
  constexpr qint64 kMillisecondsPerDay = 86400000;
  const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
  return days * kMillisecondsPerDay + local.time().msecsSinceStartOfDay();
}

// Encoding the id also keeps an "&" in it from splitting the joined variables.
QString GameConfigAddress(const QString& serverId) {
  return CurrentPublisherConfig().gameConfigUrl.replace(QStringLiteral("%1"),
                                  QString::fromLatin1(QUrl::toPercentEncoding(serverId)));
}

QString GameCaption(const QString& username) {
  // A ten-letter name "abcdefghij" shows as "ab***ghij", and a two-letter "ab" as "ab***b".
  const qsizetype shown = std::min<qsizetype>(username.size() / 2, 4);
  return QStringLiteral("Vintra: ") + username.left(2) + QStringLiteral("***") +
         username.right(shown);
}

}  // namespace vintra

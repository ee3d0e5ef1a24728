/*
 * Finds the movie's home host by scanning its start-up variables for the configuration address.
 */
#include "game/movie_home.h"

#include <QStringList>

#include "net/web_address.h"

namespace vintra {

MovieHome MovieHomeOf(const QString& flashVars) {
  static const QString kName = QStringLiteral("config=");
  for (const QString& pair : flashVars.split(QLatin1Char('&'))) {
    if (!pair.startsWith(kName)) continue;
    const QUrl config(pair.mid(kName.size()), QUrl::StrictMode);
    // The first config variable decides; if it is no web address, later ones are not tried.
    if (!IsWebAddress(config)) return {};
    return {config, config.host().toLower()};
  }
  return {};
}

}  // namespace vintra

#include "game/movie_home.h"

#include <QStringList>

namespace vintra {

MovieHome MovieHomeOf(const QString& flashVars) {
  static const QString kName = QStringLiteral("config=");
  for (const QString& pair : flashVars.split(QLatin1Char('&'))) {
    if (!pair.startsWith(kName)) continue;
    const QUrl config(pair.mid(kName.size()), QUrl::StrictMode);
    const bool web = config.scheme() == QLatin1String("http") || config.scheme() == QLatin1String("https");
    if (!web || config.host().isEmpty()) return {};
    return {config, config.host().toLower()};
  }
  return {};
}

}  // namespace vintra

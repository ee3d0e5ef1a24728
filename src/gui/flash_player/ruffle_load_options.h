#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace vintra {

// The settings a Flash player control was given for its next movie.
struct FlashPlayerSettings {
  QString allowScriptAccess = QStringLiteral("sameDomain");
  QString wmode = QStringLiteral("Window");
  bool menu = true;
  bool standardMenu = true;
  QString flashVars;
  QString backgroundColour;
  QString quality = QStringLiteral("high");
};

// The name ("low", "medium", "high", "best") of a Flash quality number (0 low, 1 high, 2 automatic
// low, 3 automatic high), or empty for another number.
QString QualityName(int quality);
// The quality name in lower case when it is one the player knows, else empty.
QString KnownQualityName(const QString& name);

// The options Ruffle loads the movie at `movie` with: start-up variables, script access ("always"
// only: the movie's page is never the movie's own domain), networking, window mode, picture
// quality, background colour ("#rrggbb" for six hexadecimal digits, else the player's default),
// and Ruffle's own right-click menu only when the standard menu is shown. The movie plays at once;
// the addresses it opens go to the page, which decides whether the user's browser shows them.
QJsonObject RuffleLoadOptions(const FlashPlayerSettings& settings, const QUrl& movie);

}  // namespace vintra

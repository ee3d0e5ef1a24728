/*
 * Turns the player's settings into the JSON options with which Ruffle loads a movie.
 * RuffleLoadOptions() mixes fixed choices with values from the settings, and the two quality
 * functions turn a number or a name into a quality name.
 */
#include "gui/flash_player/ruffle_load_options.h"

#include <QRegularExpression>
#include <QStringList>

namespace vintra {

// Even and odd levels pair up, so 2 gives "low" and 3 gives "high"; a number outside 0 to 3 gives
// an empty string.
QString QualityName(int quality) {
  switch (quality) {
    case 0:
    case 2:
      return QStringLiteral("low");
    case 1:
    case 3:
      return QStringLiteral("high");
    default:
      return {};
  }
}

// Ignores case, so "HIGH" gives "high"; an unknown name gives an empty string.
QString KnownQualityName(const QString& name) {
  static const QStringList known = {QStringLiteral("low"), QStringLiteral("medium"),
                                    QStringLiteral("high"), QStringLiteral("best")};
  const QString lower = name.toLower();
  return known.contains(lower) ? lower : QString();
}

QJsonObject RuffleLoadOptions(const FlashPlayerSettings& settings, const QUrl& movie) {
  static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
  // Script access is on only for "always", in any case, so "sameDomain" turns it off. The context
  // menu needs both menu settings.
  QJsonObject options{
      {QStringLiteral("url"), movie.toString()},
      {QStringLiteral("parameters"), settings.flashVars},
      {QStringLiteral("allowScriptAccess"),
       settings.allowScriptAccess.compare(QLatin1String("always"), Qt::CaseInsensitive) == 0},
      {QStringLiteral("allowNetworking"), QStringLiteral("all")},
      {QStringLiteral("openUrlMode"), QStringLiteral("allow")},
      {QStringLiteral("autoplay"), QStringLiteral("on")},
      {QStringLiteral("splashScreen"), false},
      {QStringLiteral("unmuteOverlay"), QStringLiteral("hidden")},
      {QStringLiteral("letterbox"), QStringLiteral("off")},
      {QStringLiteral("wmode"), settings.wmode.toLower()},
      {QStringLiteral("quality"), settings.quality},
      {QStringLiteral("contextMenu"),
       settings.menu && settings.standardMenu ? QStringLiteral("on") : QStringLiteral("off")},
  };
  // "336699" becomes "#336699". A value that is empty or already has its "#" does not match, and
  // the option is then left out.
  if (sixHexDigits.match(settings.backgroundColour).hasMatch()) {
    options.insert(QStringLiteral("backgroundColor"), QLatin1Char('#') + settings.backgroundColour);
  }
  return options;
}

}  // namespace vintra

#pragma once

#include <QDateTime>
#include <QString>

namespace vintra {

// What the game movie is started with, as the publisher's web page would give it.
struct GameStartValues {
  QString username;
  QString gameKey;
  QString serverId;
  // 1 when automation opens the window for an unattended run, else 0.
  int autoClone = 0;
  QDateTime now;
};

// The movie's start-up variables, name=value joined with "&", values inserted as they are:
// user, key, isGuest, ua, fbapp, v, rand, config, desktopType, autoClone.
QString GameFlashVars(const GameStartValues& values);

// Whole milliseconds from 1899-12-30 00:00 to the local time given: the movie's "rand".
qint64 MillisecondsSince1899(const QDateTime& local);

// The address of "config.xml" on the publisher's game host of the server: the publisher's game
// configuration address (publisher_config.h) with "%1" replaced by the server id, percent-encoded.
QString GameConfigAddress(const QString& serverId);

// "Vintra: " + the first two characters of the name + "***" + its last min(length / 2, 4).
QString GameCaption(const QString& username);

}  // namespace vintra

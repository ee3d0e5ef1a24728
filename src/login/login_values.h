#pragma once

#include <QString>
#include <QStringList>

namespace vintra {

// The current publisher login, shared by the whole process. One writer at a time (a login, a
// game-key request, a reused saved account) writes them, and readers act only after that writer
// has queued its next step, so they need no lock. All start empty.
inline QString ZingUsername;     // the publisher account name
inline QStringList ZingCookies;  // the publisher cookies, each as name=value
inline QString ZingServerId;     // the chosen game server id
inline QString ZingGameKey;      // the game key of ZingServerId

}  // namespace vintra

#pragma once

#include <QString>
#include <QStringList>

namespace vintra {

// The current publisher login, shared by the whole process. They are read and written on the UI
// thread only: a login or game-key task on the pool returns what it got, and the UI step it queues
// applies it. All start empty.
inline QString ZingUsername;     // the publisher account name
inline QStringList ZingCookies;  // the publisher cookies, each as name=value
inline QString ZingServerId;     // the chosen game server id
inline QString ZingGameKey;      // the game key of ZingServerId

// What a successful login leaves: the account name and its cookies, each as name=value.
struct ZingLogin {
  QString username;
  QStringList cookies;
  bool operator==(const ZingLogin&) const = default;
};

// Makes the login the current one. UI thread only.
inline void ApplyZingLogin(const ZingLogin& login) {
  ZingUsername = login.username;
  ZingCookies = login.cookies;
}

}  // namespace vintra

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

// The login a game-key request is made for. The request carries it to the pool and its result
// makes it current again on the UI thread, so the game window opened with that result gets the
// name, cookies and server the key belongs to, whatever changed the login values meanwhile.
struct GameKeyLogin {
  QString username;
  QStringList cookies;
  QString serverId;
};

// The current login values, for a request about to be made. UI thread only.
inline GameKeyLogin CurrentGameKeyLogin() { return {ZingUsername, ZingCookies, ZingServerId}; }

// Makes the request's login current. UI thread only.
inline void ApplyGameKeyLogin(const GameKeyLogin& login) {
  ZingUsername = login.username;
  ZingCookies = login.cookies;
  ZingServerId = login.serverId;
}

}  // namespace vintra

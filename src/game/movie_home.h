#pragma once

#include <QString>
#include <QUrl>

namespace vintra {

// Where a game movie is at home. The movie is played from memory, so it has no address of its
// own; the Flash Player gave the game the rights of the host that serves its configuration (the
// `config` start-up variable), and so does Vintra.
struct MovieHome {
  QUrl config;   // the configuration document's address; empty when the movie names none
  QString host;  // its host name, lower case; empty: the movie may read from no host freely
};

// The home named by the `config` variable of the movie's start-up variables ("name=value&...",
// values as they are, not URL-encoded).
MovieHome MovieHomeOf(const QString& flashVars);

}  // namespace vintra

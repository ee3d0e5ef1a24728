#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vintra {

// A host and port a game movie may open a socket to.
struct SocketTarget {
  QString host;
  int port = 0;
  bool operator==(const SocketTarget&) const = default;
};

// An inclusive range of ports.
struct PortRange {
  int first = 0;
  int last = 0;
  bool operator==(const PortRange&) const = default;
};

// The sockets a game movie's player must know of before the movie starts, since the player looks
// each one up by exact host and port: the home host on every port the setting allows, and each
// host and port the game's configuration names.
struct SocketTargets {
  QString homeHost;
  QList<PortRange> homePorts;
  QList<SocketTarget> named;

  bool contains(const SocketTarget& target) const;
};

// The ranges of a ports setting: "843,1024-65535" (ports 1 to 65535; malformed items are left
// out).
QList<PortRange> ParsePortRanges(const QString& text);

// Every host and port a game configuration document names: the elements with a "port" attribute
// and a host in "host", "ip" or "address". Ports given as a comma-separated list name each port.
// A document that is not XML names none.
QList<SocketTarget> SocketTargetsNamedIn(const QByteArray& configDocument);

}  // namespace vintra

/*
 * Works out which host and port pairs a movie may open a socket to, from a ports setting and from
 * an XML configuration document. SocketTargetsNamedIn walks the document's tree and reads port
 * attributes with ParsePortRanges, which also understands the setting's range syntax. Hosts are
 * lowercased as they are collected, and the membership test lowercases its argument to match.
 */
#include "game/socket_targets.h"

#include <QStringList>
#include <algorithm>
#include <pugixml.hpp>

namespace vintra {

namespace {

constexpr int kHighestPort = 65535;

bool InRange(const QList<PortRange>& ranges, int port) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [port](const PortRange& range) { return range.first <= port && port <= range.last; });
}

QString HostAttribute(const pugi::xml_node& node) {
  // The order is a priority: the first attribute that is not blank wins.
  for (const char* name : {"host", "ip", "address"}) {
    const QString value = QString::fromUtf8(node.attribute(name).value()).trimmed();
    if (!value.isEmpty()) return value.toLower();
  }
  return {};
}

void CollectTargets(const pugi::xml_node& node, QList<SocketTarget>& targets) {
  const QString host = HostAttribute(node);
  if (!host.isEmpty()) {
    const QString ports = QString::fromUtf8(node.attribute("port").value());
    for (const PortRange& range : ParsePortRanges(ports)) {
      // A range adds at most its first 64 ports, so "8000-9000" gives 8000 to 8063.
      for (int port = range.first; port <= range.last && port - range.first < 64; ++port) {
        const SocketTarget target{host, port};
        if (!targets.contains(target)) targets.append(target);
      }
    }
  }
  for (const pugi::xml_node child : node.children()) CollectTargets(child, targets);
}

}  // namespace

bool SocketTargets::contains(const SocketTarget& target) const {
  if (target.host.compare(homeHost, Qt::CaseInsensitive) == 0 && InRange(homePorts, target.port)) {
    return true;
  }
  return named.contains(SocketTarget{target.host.toLower(), target.port});
}

QList<PortRange> ParsePortRanges(const QString& text) {
  QList<PortRange> ranges;
  for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList bounds = item.trimmed().split(QLatin1Char('-'));
    if (bounds.size() > 2) continue;
    bool firstOk = false;
    bool lastOk = false;
    // A single port has one bound that serves as both ends, so "843" becomes 843 to 843. In "-5"
    // the first bound is empty, fails to convert and drops the item.
    const int first = bounds.first().toInt(&firstOk);
    const int last = bounds.last().toInt(&lastOk);
    if (firstOk && lastOk && 1 <= first && first <= last && last <= kHighestPort) {
      ranges.append({first, last});
    }
  }
  return ranges;
}

QList<SocketTarget> SocketTargetsNamedIn(const QByteArray& configDocument) {
  pugi::xml_document xml;
  QList<SocketTarget> targets;
  if (xml.load_buffer(configDocument.constData(), static_cast<std::size_t>(configDocument.size()))) {
    CollectTargets(xml, targets);
  }
  return targets;
}

}  // namespace vintra

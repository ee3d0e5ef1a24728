/*
 * Decides whether a movie's home host may read a host's HTTP answers or open a socket to it. Parse
 * turns the XML into domain and port rules plus a site-control level, and the admits methods test
 * the rules with the two pattern matchers at the end. The two Judge functions apply this to the
 * raw answers of port 843 and of the target port, with a missing or unreadable answer counting as
 * no policy.
 */
#include "game/cross_domain_policy.h"

#include <QStringList>
#include <algorithm>
#include <pugixml.hpp>

namespace vintra {

std::optional<CrossDomainPolicy> CrossDomainPolicy::Parse(const QByteArray& document) {
  pugi::xml_document xml;
  if (!xml.load_buffer(document.constData(), static_cast<std::size_t>(document.size()))) {
    return std::nullopt;
  }
  const pugi::xml_node root = xml.child("cross-domain-policy");
  if (!root) return std::nullopt;
  CrossDomainPolicy policy;
  for (const pugi::xml_node rule : root.children("allow-access-from")) {
    // A missing attribute reads as an empty string, which matches no host or no port. The domain
    // is lowered here because the "*." branch of PolicyDomainMatches lowers only the host.
    policy.rules_.push_back({QString::fromUtf8(rule.attribute("domain").value()).trimmed().toLower(),
                             QString::fromUtf8(rule.attribute("to-ports").value()).trimmed()});
  }
  const QString permitted = QString::fromUtf8(
      root.child("site-control").attribute("permitted-cross-domain-policies").value());
  // Any other value, or none at all, leaves the level at All.
  if (permitted == QLatin1String("none")) {
    policy.permitted_ = Permitted::None;
  } else if (permitted == QLatin1String("master-only")) {
    policy.permitted_ = Permitted::MasterOnly;
  }
  return policy;
}

bool CrossDomainPolicy::admitsHost(const QString& homeHost) const {
  if (permitted_ == Permitted::None) return false;
  return std::any_of(rules_.begin(), rules_.end(),
                     [&](const Rule& rule) { return PolicyDomainMatches(rule.domain, homeHost); });
}

bool CrossDomainPolicy::admitsSocket(const QString& homeHost, int port) const {
  if (permitted_ == Permitted::None) return false;
  return std::any_of(rules_.begin(), rules_.end(), [&](const Rule& rule) {
    // One rule must match both host and port; a host from one rule and a port from another do not
    // add up.
    return PolicyDomainMatches(rule.domain, homeHost) && PolicyPortsMatch(rule.toPorts, port);
  });
}

MasterPolicyVerdict JudgeMasterPolicy(const std::optional<QByteArray>& answer, const QString& homeHost,
                                      int port) {
  const std::optional<CrossDomainPolicy> policy =
      answer ? CrossDomainPolicy::Parse(*answer) : std::nullopt;
  if (!policy) return MasterPolicyVerdict::AskTargetPort;
  if (policy->admitsSocket(homeHost, port)) return MasterPolicyVerdict::Admit;
  // Reached when no rule admits the socket. All still lets the target port answer for itself,
  // while MasterOnly and None end the matter here.
  return policy->permitted() == CrossDomainPolicy::Permitted::All ? MasterPolicyVerdict::AskTargetPort
                                                                   : MasterPolicyVerdict::Refuse;
}

bool JudgeTargetPolicy(const std::optional<QByteArray>& answer, const QString& homeHost, int port) {
  const std::optional<CrossDomainPolicy> policy =
      answer ? CrossDomainPolicy::Parse(*answer) : std::nullopt;
  return policy && policy->admitsSocket(homeHost, port);
}

bool PolicyDomainMatches(const QString& pattern, const QString& host) {
  const QString lowerHost = host.toLower();
  if (pattern.isEmpty() || lowerHost.isEmpty()) return false;
  if (pattern == QLatin1String("*")) return true;
  if (pattern.startsWith(QLatin1String("*."))) {
    const QString domain = pattern.mid(2);
    // The added dot keeps the match on a label boundary: "*.example.com" takes "example.com" and
    // "a.example.com" but not "myexample.com".
    return lowerHost == domain || lowerHost.endsWith(QLatin1Char('.') + domain);
  }
  return pattern.compare(lowerHost, Qt::CaseInsensitive) == 0;
}

bool PolicyPortsMatch(const QString& toPorts, int port) {
  for (const QString& part : toPorts.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString item = part.trimmed();
    if (item == QLatin1String("*")) return true;
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    bool firstOk = false;
    bool lastOk = true;
    const int first = item.left(dash < 0 ? item.size() : dash).toInt(&firstOk);
    const int last = dash < 0 ? first : item.mid(dash + 1).toInt(&lastOk);
    // A single port is a range of one, so "843" gives 843 to 843. A part that is not a number is
    // passed over, and a reversed range such as "2000-1000" matches nothing.
    if (firstOk && lastOk && first <= port && port <= last) return true;
  }
  return false;
}

}  // namespace vintra

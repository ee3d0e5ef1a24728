#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vintra {

// A Flash cross-domain policy: the document a host serves at "/crossdomain.xml" for HTTP, or
// answers on a socket port to "<policy-file-request/>", saying which movies' home hosts may read
// from it. Only the rules a host states are kept; anything unreadable admits nobody.
class CrossDomainPolicy {
 public:
  // What "site-control" allows beside the master policy ("all" when not stated).
  enum class Permitted { All, MasterOnly, None };

  // Reads a policy document; none when it is not a cross-domain-policy XML document.
  static std::optional<CrossDomainPolicy> Parse(const QByteArray& document);

  // Whether a movie whose home is `homeHost` may read this host's HTTP answers.
  bool admitsHost(const QString& homeHost) const;
  // Whether such a movie may open a socket to `port` of this host.
  bool admitsSocket(const QString& homeHost, int port) const;
  Permitted permitted() const { return permitted_; }

 private:
  struct Rule {
    QString domain;   // "*", "*.example.com", a host name or an address, lower case
    QString toPorts;  // "*", "1234", "1000-2000", or a comma-separated list of those; empty: none
  };

  std::vector<Rule> rules_;
  Permitted permitted_ = Permitted::All;
};

// What the Flash Player did after asking port 843 of a host for its master socket policy.
enum class MasterPolicyVerdict { Admit, Refuse, AskTargetPort };
// `answer` is what port 843 sent (none when it could not be asked); the movie at home on
// `homeHost` wants to connect to `port`.
MasterPolicyVerdict JudgeMasterPolicy(const std::optional<QByteArray>& answer, const QString& homeHost,
                                      int port);
// Whether the policy the target port itself sent (none when it sent none) admits the connection.
bool JudgeTargetPolicy(const std::optional<QByteArray>& answer, const QString& homeHost, int port);

// Whether a policy's domain pattern names the host: "*" every host, "*.example.com" that domain
// and every host below it, anything else only itself; letter case does not matter.
bool PolicyDomainMatches(const QString& pattern, const QString& host);

// Whether a policy's "to-ports" value ("*", "843", "1000-2000", "80,443,9000-9100") names the port.
bool PolicyPortsMatch(const QString& toPorts, int port);

}  // namespace vintra

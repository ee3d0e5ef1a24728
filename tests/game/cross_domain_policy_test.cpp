/*
 * Checks how a cross-domain policy decides whether a home host may read from a server or open a
 * socket to it. Parse gives a policy for a complete policy document and nothing for other input.
 * The host question looks at the domain alone, while the socket question needs the port as well.
 * The two Judge functions take the raw document, which may be absent: the master verdict can pass
 * the question on to the target port, whose own policy then answers yes or no.
 */
#include "game/cross_domain_policy.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

QByteArray Policy(const char* rules, const char* siteControl = "") {
  return QByteArrayLiteral("<?xml version=\"1.0\"?><cross-domain-policy>") + siteControl + rules +
         QByteArrayLiteral("</cross-domain-policy>");
}

TEST(CrossDomainPolicyTest, AdmitsTheHostsAndPortsItsRulesName) {
  const struct {
    const char* rules;
    const char* home;
    int port;
    bool admitsHost;
    // Port ranges include their upper end: 9010 passes and 9011 does not. A rule with missing or
    // unreadable ports still admits the host but opens no socket.
    bool admitsSocket;
  } cases[] = {
      {R"(<allow-access-from domain="*" to-ports="*"/>)", "s1.game.vn", 9000, true, true},
      {R"(<allow-access-from domain="*.game.vn" to-ports="9000-9010"/>)", "s1.game.vn", 9010, true, true},
      {R"(<allow-access-from domain="*.game.vn" to-ports="9000-9010"/>)", "game.vn", 9011, true, false},
      {R"(<allow-access-from domain="*.game.vn" to-ports="80,443,9000"/>)", "S1.GAME.VN", 443, true, true},
      {R"(<allow-access-from domain="*.game.vn" to-ports="*"/>)", "evilgame.vn", 80, false, false},
      {R"(<allow-access-from domain="127.0.0.1" to-ports="5000"/>)", "127.0.0.1", 5000, true, true},
      {R"(<allow-access-from domain="127.0.0.1" to-ports="5000"/>)", "127.0.0.10", 5000, false, false},
      {R"(<allow-access-from domain="a.vn"/>)", "a.vn", 5000, true, false},
      {R"(<allow-access-from domain="a.vn" to-ports="x-y,5000-"/>)", "a.vn", 5000, true, false},
      {"", "a.vn", 5000, false, false},
  };
  for (const auto& test : cases) {
    const std::optional<CrossDomainPolicy> policy = CrossDomainPolicy::Parse(Policy(test.rules));
    ASSERT_TRUE(policy) << test.rules;
    EXPECT_EQ(policy->admitsHost(QLatin1String(test.home)), test.admitsHost) << test.rules << " " << test.home;
    EXPECT_EQ(policy->admitsSocket(QLatin1String(test.home), test.port), test.admitsSocket)
        << test.rules << " " << test.home << ":" << test.port;
  }
}

TEST(CrossDomainPolicyTest, AnythingButAPolicyDocumentAdmitsNobody) {
  // The third text has the right root element but never closes it, so the root's name alone is not
  // enough.
  for (const char* text : {"", "<html><body>Not found</body></html>", "<cross-domain-policy>",
                           "\x89PNG\r\n"}) {
    EXPECT_FALSE(CrossDomainPolicy::Parse(QByteArray(text))) << text;
  }
  EXPECT_FALSE(JudgeTargetPolicy(std::nullopt, QStringLiteral("a.vn"), 5000));
  EXPECT_FALSE(JudgeTargetPolicy(QByteArray("<html/>"), QStringLiteral("a.vn"), 5000));
}

TEST(CrossDomainPolicyTest, TheMasterPolicyAdmitsRefusesOrLeavesItToTheTargetPort) {
  const QString home = QStringLiteral("a.vn");
  const QByteArray admits = Policy(R"(<allow-access-from domain="a.vn" to-ports="5000"/>)");
  const QByteArray otherPort = Policy(R"(<allow-access-from domain="a.vn" to-ports="6000"/>)");
  const QByteArray masterOnly = Policy(R"(<allow-access-from domain="a.vn" to-ports="6000"/>)",
                                       R"(<site-control permitted-cross-domain-policies="master-only"/>)");
  const QByteArray none = Policy(R"(<allow-access-from domain="*" to-ports="*"/>)",
                                 R"(<site-control permitted-cross-domain-policies="none"/>)");
  EXPECT_EQ(JudgeMasterPolicy(admits, home, 5000), MasterPolicyVerdict::Admit);
  // No rule covers port 5000, yet nothing forbids other policies, so the target port may still
  // admit the host. A missing master policy has the same effect.
  EXPECT_EQ(JudgeMasterPolicy(otherPort, home, 5000), MasterPolicyVerdict::AskTargetPort);
  EXPECT_EQ(JudgeMasterPolicy(std::nullopt, home, 5000), MasterPolicyVerdict::AskTargetPort);
  // The rules equal those of otherPort; the master-only setting alone turns the verdict into a
  // refusal.
  EXPECT_EQ(JudgeMasterPolicy(masterOnly, home, 5000), MasterPolicyVerdict::Refuse);
  // The setting none outweighs even a rule that admits every host and port.
  EXPECT_EQ(JudgeMasterPolicy(none, home, 5000), MasterPolicyVerdict::Refuse);
  EXPECT_TRUE(JudgeTargetPolicy(admits, home, 5000));
  // After the target port there is nobody left to ask, so the document that left the master
  // undecided means no here.
  EXPECT_FALSE(JudgeTargetPolicy(otherPort, home, 5000));
}

}  // namespace
}  // namespace vintra

/*
 * Starts the service program as a child process and checks what it prints, serves and keeps. The
 * tests take origins and ports from its output, pin the printed certificate fingerprint so that
 * their https requests are accepted, and then stop it with a signal. The checks on the log read
 * the output that this stop returns, so the requests have to come before it.
 */
#include "service/service_program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "net/tls_trust.h"
#include "service/line_test_client.h"
#include "service/running_service.h"

namespace vintra::service::test {
namespace {

// A file that cannot be opened gives an empty text, which then fails the comparison with the
// fingerprint.
QString FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

class ServiceProgramTest : public testing::TestWithParam<int> {
 protected:
  QTemporaryDir data_;
};

TEST_P(ServiceProgramTest, ServesItsPrintedOriginAndStopsCleanlyOnTheSignal) {
  // No data belongs to this key, so both lists are empty. Its text is distinctive enough to be
  // searched for in the whole output later.
  const QString secretKey = QStringLiteral("5ec2e7000000000000000000000000ff");
  QString fingerprint;
  {
    ServiceProgram program(data_.path());
    ASSERT_FALSE(program.origin().isEmpty()) << "no listening line";
    fingerprint = program.printedFingerprint();
    EXPECT_EQ(FileText(data_.filePath(QStringLiteral("certificate.sha256"))), fingerprint + "\n");

    TlsTrust::pin(program.origin(), fingerprint);
    EXPECT_EQ(Get(program.origin() + "/api/autoboss/" + secretKey).body, "[]");
    EXPECT_EQ(Get(program.origin() + "/api/zusername/list?key=" + secretKey).body, "[]");
    TlsTrust::unpin(program.origin());

    const QString output = program.stopWith(GetParam());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(output.endsWith(QStringLiteral("stopped\n"))) << output.toStdString();
    // The log names the route with a {key} placeholder and, for the account list, the path without
    // its query, which keeps the key out of both lines.
    EXPECT_TRUE(output.contains(QStringLiteral(R"("path":"/api/autoboss/{key}","status":200)")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral(R"("path":"/api/zusername/list","status":200)")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(secretKey)) << "keys are credentials";
  }

  // The first program has ended with its block, and this one starts on the same data folder, where
  // it must find the earlier certificate.
  ServiceProgram restarted(data_.path());
  EXPECT_EQ(restarted.printedFingerprint(), fingerprint) << "the certificate is kept";
}

TEST(ServiceProgramSandboxTest,
     PrintsTheSandboxsHostsAndGameSocketServesThemAndStopsThemWithTheService) {
  QTemporaryDir data;
  ServiceProgram program(data.path(), {"--publisher-sandbox"});
  // The dot does not match a line break, so this also requires the id host's line to follow the
  // listening line directly.
  const QString idHost = program.waitFor(
      QStringLiteral("\nlistening .*\npublisher sandbox id host: (127\\.0\\.0\\.1:\\d+)\n"));
  const QString ssoHost =
      program.waitFor(QStringLiteral("\npublisher sandbox sso host: (127\\.0\\.0\\.1:\\d+)\n"));
  const QString gamePort =
      program.waitFor(QStringLiteral("\npublisher sandbox game socket: 127\\.0\\.0\\.1:(\\d+)\n"));
  ASSERT_FALSE(idHost.isEmpty());
  ASSERT_FALSE(ssoHost.isEmpty());
  ASSERT_FALSE(gamePort.isEmpty());
  EXPECT_NE(idHost, ssoHost);

  const QString idOrigin = QStringLiteral("https://") + idHost;
  const QString ssoOrigin = QStringLiteral("https://") + ssoHost;
  TlsTrust::pin(idOrigin, program.printedFingerprint());
  TlsTrust::pin(ssoOrigin, program.printedFingerprint());
  EXPECT_EQ(Get(idOrigin + QStringLiteral("/login-game")).status, 200);
  EXPECT_EQ(Get(ssoOrigin + QStringLiteral("/alogin/error")).status, 200);
  TlsTrust::unpin(idOrigin);
  TlsTrust::unpin(ssoOrigin);
  LineTestClient gameSocket(gamePort.toInt());
  gameSocket.send("PING 1\n");
  // readToEnd gives the one line and nothing after it: a command before any login is refused.
  EXPECT_EQ(gameSocket.readToEnd(), "REFUSED Chưa đăng nhập\n");

  const QString output = program.stopWith(SIGTERM);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_FALSE(LineTestClient(gamePort.toInt()).connected()) << "the game socket stopped too";
  EXPECT_TRUE(output.endsWith(QStringLiteral("stopped\n"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral(R"("path":"/alogin/error","status":200)")));
}

// Runs the parameterised test once for each signal; the function supplies the readable end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Signals, ServiceProgramTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& param) {
                           return param.param == SIGTERM ? "Term" : "Interrupt";
                         });

}  // namespace
}  // namespace vintra::service::test

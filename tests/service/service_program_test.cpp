#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "net/tls_trust.h"
#include "service/line_test_client.h"
#include "service/running_service.h"

namespace vintra::service::test {
namespace {

constexpr int kWaitMs = 20000;

// The vintra-service program started on a free port, up to its "listening" line.
class ServiceProgram {
 public:
  explicit ServiceProgram(const QString& dataFolder, const QStringList& moreArguments = {}) {
    process_.setProgram(QStringLiteral(VINTRA_SERVICE_PATH));
    process_.setArguments(QStringList{"--port", "0", "--data", dataFolder} + moreArguments);
    process_.start();
    origin_ = waitFor(QStringLiteral("listening (https://127\\.0\\.0\\.1:\\d+)\n"));
  }
  ~ServiceProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kWaitMs);
    }
  }

  // Reads the output until a line matches the pattern; gives its first captured group.
  QString waitFor(const QString& pattern) {
    const QRegularExpression line(pattern);
    while (!line.match(output_).hasMatch() && process_.waitForReadyRead(kWaitMs)) {
      output_ += QString::fromUtf8(process_.readAllStandardOutput());
    }
    return line.match(output_).captured(1);
  }

  QString origin() const { return origin_; }
  QString printedFingerprint() const {
    return QRegularExpression(QStringLiteral("certificate sha256 ([0-9a-f]{64})\n"))
        .match(output_)
        .captured(1);
  }

  // Sends the signal and waits for the end; gives the whole output.
  QString stopWith(int signal) {
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    EXPECT_TRUE(process_.waitForFinished(kWaitMs));
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_;
  }
  int exitCode() const { return process_.exitCode(); }
  QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }

 private:
  QProcess process_;
  QString output_;
  QString origin_;
};

QString FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

class ServiceProgramTest : public testing::TestWithParam<int> {
 protected:
  QTemporaryDir data_;
};

TEST_P(ServiceProgramTest, ServesItsPrintedOriginAndStopsCleanlyOnTheSignal) {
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
    EXPECT_TRUE(output.contains(QStringLiteral(R"("path":"/api/autoboss/{key}","status":200)")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral(R"("path":"/api/zusername/list","status":200)")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(secretKey)) << "keys are credentials";
  }

  ServiceProgram restarted(data_.path());
  EXPECT_EQ(restarted.printedFingerprint(), fingerprint) << "the certificate is kept";
}

TEST(ServiceProgramSandboxTest,
     PrintsTheSandboxsHostsAndGameSocketServesThemAndStopsThemWithTheService) {
  QTemporaryDir data;
  ServiceProgram program(data.path(), {"--publisher-sandbox"});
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
  EXPECT_EQ(gameSocket.readToEnd(), "REFUSED Chưa đăng nhập\n");

  const QString output = program.stopWith(SIGTERM);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_FALSE(LineTestClient(gamePort.toInt()).connected()) << "the game socket stopped too";
  EXPECT_TRUE(output.endsWith(QStringLiteral("stopped\n"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral(R"("path":"/alogin/error","status":200)")));
}

INSTANTIATE_TEST_SUITE_P(Signals, ServiceProgramTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& param) {
                           return param.param == SIGTERM ? "Term" : "Interrupt";
                         });

}  // namespace
}  // namespace vintra::service::test

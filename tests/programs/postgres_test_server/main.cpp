// The PostgreSQL server of a test run, which the run's test programs share (the tests' CMake file
// starts and stops it around them):
//   postgres_test_server start FILE   stops the server FILE names, if any (one left by a run that
//                                     was cut short), starts a new one and writes its folder
//                                     into FILE; where the server programs are missing it says
//                                     so and writes nothing, and the tests that need one skip
//   postgres_test_server stop FILE    stops the server FILE names and removes FILE

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "support/postgres_test_server.h"

using vintra::test::PostgresTestServer;

namespace {

void StopServerNamedIn(const QString& file) {
  QFile named(file);
  if (!named.open(QIODevice::ReadOnly)) return;
  const QString folder = QString::fromUtf8(named.readAll()).trimmed();
  named.close();
  named.remove();
  if (const auto server = PostgresTestServer::runningIn(folder)) server->stop();
}

int Start(const QString& file) {
  StopServerNamedIn(file);
  if (!PostgresTestServer::programFolder()) {
    std::printf("%s\n", PostgresTestServer::kMissingPrograms);
    return 0;
  }
  const auto server = PostgresTestServer::start();
  QFile named(file);
  if (!named.open(QIODevice::WriteOnly) || named.write(server->folder().toUtf8()) < 0) {
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
    return 1;
  }
  server->keepRunning();
  std::printf("PostgreSQL test server in %s\n", qPrintable(server->folder()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
    std::fprintf(stderr, "Usage: postgres_test_server start|stop FILE\n");
    return 2;
  }
  const QString file = QFile::decodeName(argv[2]);
  try {
    if (std::strcmp(argv[1], "start") == 0) return Start(file);
    StopServerNamedIn(file);
    return 0;
  } catch (const vintra::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

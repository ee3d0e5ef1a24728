#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "base/error.h"

namespace vintra::test {

// A test server that cannot be started, with what its programs said.
class PostgresTestServerError : public Error {
 public:
  explicit PostgresTestServerError(const QString& message)
      : Error("PostgresTestServerError", message) {}
};

// A PostgreSQL server of the tests' own, made with Debian's server programs: initdb into a new
// temporary folder, pg_ctl start with its Unix socket in that folder and no TCP port, trust for
// the tests' user "vintra" (the folder is owner-only, so only its owner reaches the socket).
// When the tests run as root the server runs as an unprivileged user (postgres, else nobody) who
// owns the folder. stop() (or the destructor of a server this object started) ends it and
// removes the folder.
class PostgresTestServer {
 public:
  // Settings for the server's postgresql.conf on top of the defaults, one "name = value" a line.
  // Tests need no durability: nothing is written to disk in a hurry.
  static constexpr char kTestSettings[] =
      "fsync = off\nfull_page_writes = off\nsynchronous_commit = off\n";

  // The folder of the server programs (initdb, pg_ctl) of the newest version installed; nothing
  // when they are missing.
  static std::optional<QString> programFolder();
  // Why servers cannot be started here, for a test that skips: the server programs are missing.
  static const char* const kMissingPrograms;

  // Starts a new server. Raises PostgresTestServerError with the programs' output when that
  // fails, or when the programs are missing.
  static std::unique_ptr<PostgresTestServer> start(const std::string& settings = kTestSettings);
  // The server already running in `folder` (started by another process), which this object will
  // not stop; nothing when no server answers there.
  static std::unique_ptr<PostgresTestServer> runningIn(const QString& folder);

  ~PostgresTestServer();
  PostgresTestServer(const PostgresTestServer&) = delete;
  PostgresTestServer& operator=(const PostgresTestServer&) = delete;

  // The folder that holds the server's files and its socket.
  const QString& folder() const { return folder_; }
  // A libpq connection string for the named database of the server.
  std::string connectionString(const QString& database) const;
  // Creates and drops databases, named by the caller (letters, digits and "_").
  void createDatabase(const QString& name) const;
  void dropDatabase(const QString& name) const;

  // Stops the server and removes its folder; also for a server this object did not start.
  void stop();
  // Leaves the server running when this object goes away.
  void keepRunning() { owned_ = false; }
  // Leaves the stop to a watching process that stops the server and removes its folder once this
  // process has ended, by a normal exit, a crash or a kill.
  void stopWhenThisProcessEnds();

 private:
  PostgresTestServer(QString folder, bool owned) : folder_(std::move(folder)), owned_(owned) {}
  void execute(const std::string& sql) const;

  QString folder_;
  bool owned_;
};

// The server this test program shares among its tests: the one the test run started (its folder
// named in the file that the environment variable VINTRA_TEST_POSTGRES_SERVER names), else one
// this program starts on first use and stops when it ends, however it ends. Null when the server
// programs are missing; raises PostgresTestServerError when a server cannot be started otherwise.
PostgresTestServer* SharedPostgresServer();

// A new empty database on a server, with a name no other test has, dropped at the end.
class TestDatabase {
 public:
  explicit TestDatabase(const PostgresTestServer& server);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  std::string connectionString() const { return server_.connectionString(name_); }

 private:
  const PostgresTestServer& server_;
  QString name_;
};

}  // namespace vintra::test

/*
 * Runs a private PostgreSQL server for tests in a temporary folder, where initdb makes the data,
 * pg_ctl starts the server and clients connect through a Unix socket. An object that owns its
 * server stops it and removes the folder in its destructor; a watcher shell can do the same once
 * this process ends. SharedPostgresServer() keeps one server for the process, taken over from a
 * running one where possible, and each TestDatabase creates a database on a server and drops it
 * again.
 */
#include "support/postgres_test_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "service/storage/postgres_database.h"

extern char** environ;

namespace vintra::test {

namespace {

constexpr char kProgramsRoot[] = "/usr/lib/postgresql";
constexpr char kSetpriv[] = "/usr/bin/setpriv";
constexpr char kShell[] = "/bin/sh";
constexpr char kUser[] = "vintra";
// The file name ends in the port; 5432 is the default of both the server and libpq, so no port is
// set here or in the connection string.
constexpr char kSocketName[] = ".s.PGSQL.5432";
constexpr std::size_t kLongestSocketPath = 107;  // sockaddr_un's sun_path, less its NUL

[[noreturn]] void Fail(const QString& message) { throw PostgresTestServerError(message); }

// The words of a program and its arguments, as exec takes them.
class Argv {
 public:
  explicit Argv(const QStringList& words) {
    for (const QString& word : words) words_.push_back(QFile::encodeName(word).toStdString());
    // A second loop, because words_ may move its strings while it grows, which would leave earlier
    // pointers dangling.
    for (std::string& word : words_) pointers_.push_back(word.data());
    // exec finds the end of the arguments by this null pointer.
    pointers_.push_back(nullptr);
  }
  char* const* get() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// Starts the program with its standard input from `input` (a descriptor) and its output into
// the file `output`, in `folder`; gives its process id.
pid_t Spawn(const QStringList& words, int input, const QString& output, const QString& folder,
            bool ownSession) {
  Argv argv(words);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added. The copy made by dup2 stays open
  // across exec even when `input` itself is marked close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  // Appending lets several programs, run one after another, share one log.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, QFile::encodeName(output).constData(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Must follow the opening of the output, or errors would go to this process's own standard
  // output.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(folder).constData());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // In a session of its own the child misses signals meant for the terminal's foreground group,
  // such as Ctrl+C.
  if (ownSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  // posix_spawn() does not search PATH, so the first word has to be a full path. It returns the
  // error number and does not set errno.
  const int failed = posix_spawn(&child, argv.get()[0], &actions, &attributes, argv.get(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) Fail(QStringLiteral("Cannot start %1").arg(words.first()));
  return child;
}

// Runs the program to its end, its output into the file; gives its exit status.
int Run(const QStringList& words, const QString& output, const QString& folder) {
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t child = Spawn(words, nothing, output, folder, false);
  close(nothing);
  int status = 0;
  // A signal may interrupt the wait; without the retry the program could still be running when
  // Run() returns.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An end by a signal gives -1, which callers that compare with 0 take as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives empty text for a file that cannot be opened, so failure messages can add a log that may
// not exist.
QString FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// The unprivileged user a server started by root runs as (the server refuses to run as root):
// Debian's postgres, else nobody.
const passwd& ServerUserOfRoot() {
  // getpwnam() gives static storage that a later lookup may overwrite, so callers use the entry at
  // once and do not keep it.
  const passwd* user = getpwnam("postgres");
  if (user == nullptr) user = getpwnam("nobody");
  if (user == nullptr) Fail(QStringLiteral("No unprivileged user to run the server as"));
  return *user;
}

// The words that run a server program as the user the server runs as.
QStringList AsServerUser(const QString& program) {
  // Without root there is no user to switch to, and the program runs as the current one.
  if (geteuid() != 0) return {program};
  const passwd& user = ServerUserOfRoot();
  return {QLatin1String(kSetpriv), QStringLiteral("--reuid=%1").arg(user.pw_uid),
          QStringLiteral("--regid=%1").arg(user.pw_gid), QStringLiteral("--clear-groups"), program};
}

// mkdtemp() leaves the folder open to its creator alone, so a server that root starts under
// another user could not enter it without this.
void HandToServerUser(const QString& folder) {
  if (geteuid() != 0) return;
  const passwd& user = ServerUserOfRoot();
  if (chown(QFile::encodeName(folder).constData(), user.pw_uid, user.pw_gid) != 0) {
    Fail(QStringLiteral("Cannot hand %1 to the server's user").arg(folder));
  }
}

QString Program(const QString& name) {
  const std::optional<QString> folder = PostgresTestServer::programFolder();
  if (!folder) Fail(QLatin1String(PostgresTestServer::kMissingPrograms));
  return *folder + u'/' + name;
}

// The words that stop the server of a folder, quickly, waiting for the end.
QStringList StopWords(const QString& folder) {
  // The fast mode disconnects clients rather than waiting for them, so a connection left open by a
  // test does not hold up the stop.
  return AsServerUser(Program(QStringLiteral("pg_ctl"))) +
         QStringList{QStringLiteral("stop"),
                     QStringLiteral("-w"),
                     QStringLiteral("-s"),
                     QStringLiteral("-m"),
                     QStringLiteral("fast"),
                     QStringLiteral("-D"),
                     folder + QStringLiteral("/data")};
}

// A libpq connection value in single quotes, its quotes and backslashes escaped.
std::string Quoted(const QString& value) {
  QString escaped = value;
  // Backslashes go first: a'b becomes a\'b, whereas the other order would double the backslash
  // just added and leave the quote unescaped.
  escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
  return ('\'' + escaped + '\'').toStdString();
}

// Hands the stop of the server to a shell in a session of its own, which waits for the end of
// its input: the write end stays open in this process alone (closed on exec), so the input ends
// when this process does, by a normal exit, a crash or a kill.
void StopWhenThisProcessEnds(const QString& folder) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) Fail(QStringLiteral("No pipe for the server's watcher"));
  // "watcher" fills $0 and the folder $1; after the shift "$@" holds just the stop command. cat
  // returns when the pipe's last write end closes, and only then is the server stopped and the
  // folder removed.
  const QStringList words =
      QStringList{QLatin1String(kShell), QStringLiteral("-c"),
                  QStringLiteral("folder=$1; shift; cat >/dev/null; \"$@\"; rm -rf -- \"$folder\""),
                  QStringLiteral("watcher"), folder} +
      StopWords(folder);
  // Not waited for, since the watcher has to outlive this process. It works from the root folder,
  // so it does not sit in the one it deletes.
  Spawn(words, ends[0], QStringLiteral("/dev/null"), QDir::rootPath(), /*ownSession=*/true);
  close(ends[0]);
  // ends[1] is kept open on purpose until this process ends.
}

}  // namespace

const char* const PostgresTestServer::kMissingPrograms =
    "The PostgreSQL server programs (initdb, pg_ctl) are not installed: "
    "scripts/install-deps installs them (Debian package postgresql)";

std::optional<QString> PostgresTestServer::programFolder() {
  QStringList versions =
      QDir(QLatin1String(kProgramsRoot)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QCollator numeric;
  numeric.setNumericMode(true);
  // Compares digits as numbers, so that 9.6 sorts before 16; as plain text it would come after and
  // pass for the newest.
  std::sort(versions.begin(), versions.end(), numeric);
  // Goes from the newest version down and skips those that lack either program, such as a folder
  // with only client tools.
  for (auto version = versions.rbegin(); version != versions.rend(); ++version) {
    const QString folder = QStringLiteral("%1/%2/bin").arg(QLatin1String(kProgramsRoot), *version);
    if (QFile::exists(folder + QStringLiteral("/initdb")) &&
        QFile::exists(folder + QStringLiteral("/pg_ctl"))) {
      return folder;
    }
  }
  return std::nullopt;
}

std::unique_ptr<PostgresTestServer> PostgresTestServer::start(const std::string& settings) {
  // mkdtemp() replaces the X's in this buffer, which afterwards holds the folder's real path.
  QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/vintra-pg-XXXXXX"));
  if (mkdtemp(pattern.data()) == nullptr) Fail(QStringLiteral("Cannot make a temporary folder"));
  const QString folder = QFile::decodeName(pattern);
  // Owned from here on, so when a later step throws, the destructor tries to stop the server and
  // remove the folder.
  std::unique_ptr<PostgresTestServer> server(new PostgresTestServer(folder, true));
  // The socket's name takes 14 bytes with its NUL: a folder path of 92 bytes gives 92 + 1 + 14 =
  // 107 and passes, one of 93 does not.
  if (static_cast<std::size_t>(pattern.size()) + 1 + sizeof kSocketName > kLongestSocketPath) {
    Fail(QStringLiteral("The temporary folder's path is too long for a socket: %1").arg(folder));
  }
  HandToServerUser(folder);

  const QString data = folder + QStringLiteral("/data");
  const QString log = folder + QStringLiteral("/programs.log");
  // "trust" lets clients in without a password, and --no-sync skips flushing to disk, which data
  // this short-lived does not need.
  if (Run(AsServerUser(Program(QStringLiteral("initdb"))) +
              QStringList{QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kUser),
                          QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                          QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                          QStringLiteral("--no-sync")},
          log, folder) != 0) {
    Fail(QStringLiteral("initdb failed:\n") + FileText(log));
  }
  QFile configuration(data + QStringLiteral("/postgresql.conf"));
  // The server takes the last value of a repeated setting, so these lines override initdb's, and
  // the caller's `settings` override both.
  if (!configuration.open(QIODevice::Append) ||
      configuration.write(QStringLiteral("listen_addresses = ''\n"
                                         "unix_socket_directories = %1\n"
                                         "max_connections = 200\n")
                              .arg(QString::fromStdString(Quoted(folder)))
                              .toUtf8() +
                          QByteArray::fromStdString(settings)) < 0) {
    Fail(QStringLiteral("Cannot write the server's settings"));
  }
  // Flushes the buffered text to the file before the server starts and reads it.
  configuration.close();
  // With -w pg_ctl returns only when the server is ready or has failed, so the caller can connect
  // at once.
  if (Run(AsServerUser(Program(QStringLiteral("pg_ctl"))) +
              QStringList{QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-s"),
                          QStringLiteral("-D"), data, QStringLiteral("-l"),
                          folder + QStringLiteral("/server.log")},
          log, folder) != 0) {
    Fail(QStringLiteral("pg_ctl start failed:\n") + FileText(log) +
         FileText(folder + QStringLiteral("/server.log")));
  }
  return server;
}

std::unique_ptr<PostgresTestServer> PostgresTestServer::runningIn(const QString& folder) {
  if (folder.isEmpty() || !QFile::exists(folder + u'/' + QLatin1String(kSocketName))) {
    return nullptr;
  }
  std::unique_ptr<PostgresTestServer> server(new PostgresTestServer(folder, false));
  try {
    // A server that crashed can leave its socket file behind, so only an answered query shows that
    // one is running.
    server->execute("SELECT 1");
  } catch (const Error&) {
    return nullptr;
  }
  return server;
}

PostgresTestServer::~PostgresTestServer() {
  if (!owned_) return;
  try {
    stop();
  } catch (const Error&) {
    // The programs went missing while the server ran: nothing more to do.
  }
}

std::string PostgresTestServer::connectionString(const QString& database) const {
  // libpq takes a host that starts with a slash as the folder of a Unix socket.
  return "host=" + Quoted(folder_) + " user=" + kUser + " dbname=" + Quoted(database);
}

void PostgresTestServer::execute(const std::string& sql) const {
  // Connects to the "postgres" database that initdb makes, as a database cannot be dropped over a
  // connection to itself.
  service::PostgresConnection(connectionString(QStringLiteral("postgres"))).execute(sql.c_str());
}

void PostgresTestServer::createDatabase(const QString& name) const {
  // The name goes in unquoted and PostgreSQL folds it to lower case, so it must be a plain
  // lower-case identifier to match connectionString(), which keeps case.
  execute("CREATE DATABASE " + name.toStdString());
}

void PostgresTestServer::dropDatabase(const QString& name) const {
  // FORCE ends sessions still connected to the database, which would otherwise make the drop fail.
  execute("DROP DATABASE IF EXISTS " + name.toStdString() + " WITH (FORCE)");
}

void PostgresTestServer::stop() {
  // Cleared first, so the destructor does not try again after a stop, even one that threw.
  owned_ = false;
  Run(StopWords(folder_), QStringLiteral("/dev/null"), QDir::rootPath());
  QDir(folder_).removeRecursively();
}

void PostgresTestServer::stopWhenThisProcessEnds() {
  StopWhenThisProcessEnds(folder_);
  keepRunning();
}

PostgresTestServer* SharedPostgresServer() {
  static std::mutex lock;
  static std::unique_ptr<PostgresTestServer> server;
  // Held through the start, so threads that ask at the same time get one server rather than one
  // each.
  const std::lock_guard guard(lock);
  if (server != nullptr) return server.get();
  const QString handOver = qEnvironmentVariable("VINTRA_TEST_POSTGRES_SERVER");
  // The variable names a file whose text is the server's folder. If no server answers there, the
  // code below starts one, or null is returned when the programs are not installed.
  if (!handOver.isEmpty()) server = PostgresTestServer::runningIn(FileText(handOver).trimmed());
  if (server == nullptr && PostgresTestServer::programFolder()) {
    server = PostgresTestServer::start();
    server->stopWhenThisProcessEnds();
  }
  return server.get();
}

// Joins process id, counter and random number, as in test_4711_1_83. The counter separates
// databases within a process, the random part those of processes that share a server and happen to
// have the same id.
TestDatabase::TestDatabase(const PostgresTestServer& server)
    : server_(server),
      name_(QStringLiteral("test_%1_%2_%3")
                .arg(getpid())
                .arg([] {
                  static std::atomic<int> next = 0;
                  return ++next;
                }())
                .arg(QRandomGenerator::global()->bounded(1 << 30))) {
  server_.createDatabase(name_);
}

TestDatabase::~TestDatabase() {
  // An exception leaving a destructor would end the test program.
  try {
    server_.dropDatabase(name_);
  } catch (const Error&) {
    // The server is gone already; the database went with it.
  }
}

}  // namespace vintra::test

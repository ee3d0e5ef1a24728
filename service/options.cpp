/*
 * Turns the command line into ServiceOptions, starting from the defaults of that struct.
 * ParseServiceOptions walks the arguments once; each option fetches its value through ValueOf, and
 * the ports, counts, times, database address and public origin pass a checking helper before they
 * are stored. A value that fails its check ends in Refuse, which throws, so a caller gets either
 * complete options or a UsageError. The folder defaults are filled in last, since one depends on
 * the other.
 */
#include "service/options.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include "service/service_errors.h"
#include "service/storage/postgres_address.h"

namespace vintra::service {

namespace {

constexpr int kLargestPort = 65535;
// The usage text states this limit and the one on connections per address as plain numbers; change
// them together.
constexpr int kMostWorkers = 256;
// Shared by the request deadline, the idle timeout and the answer deadline: one hour.
constexpr int kLongestDeadlineSeconds = 3600;
constexpr int kMostConnectionsPerAddress = 4096;

// The message carries the whole usage text after a blank line, so whoever prints the error shows
// both. As it never returns, the checks that call it need no branch for what comes after.
[[noreturn]] void Refuse(const QString& message) {
  throw UsageError(message + QStringLiteral("\n\n") + ServiceUsage());
}

// Splits "--name=value" and "--name value"; `next` is advanced past a value it takes.
QString ValueOf(const QStringList& arguments, qsizetype& next, const QString& name,
                const QString& inlineValue, bool hasInlineValue) {
  // An inline value may be empty: "--data=" gives an empty string and does not take the next
  // argument.
  if (hasInlineValue) return inlineValue;
  if (next + 1 >= arguments.size()) Refuse(QStringLiteral("%1 needs a value").arg(name));
  // Moves the caller's index onto the value, and the loop's own step then passes it. The value is
  // taken whatever it looks like: in "--data --port", "--port" becomes the folder.
  return arguments[++next];
}

// Both bounds are allowed values. Text that is empty, has letters in it ("8x") or does not fit an
// int leaves isNumber false and is refused like a number out of range.
int NumberOf(const QString& text, int lowest, int highest, const QString& what) {
  bool isNumber = false;
  const int number = text.toInt(&isNumber);
  if (!isNumber || number < lowest || number > highest) {
    // The user's text is filled in last, so that a "%1" inside it is not taken for a place to
    // fill.
    Refuse(QStringLiteral("Not %1 (%2 to %3): %4").arg(what).arg(lowest).arg(highest).arg(text));
  }
  return number;
}

// Lets 0 through, which stands for a free port.
int PortOf(const QString& text) {
  return NumberOf(text, 0, kLargestPort, QStringLiteral("a port number"));
}

QString DatabaseOf(const QString& address) {
  // PostgresAddressRefusal gives a message only when it objects; otherwise the address is kept
  // exactly as written.
  if (const std::optional<QString> refusal = PostgresAddressRefusal(address)) Refuse(*refusal);
  return address;
}

// "https://host[:port]" with nothing after it; given back without a closing "/".
QString PublicOriginOf(const QString& text) {
  // Strict mode makes a malformed address invalid, where Qt's default mode would try to mend it.
  const QUrl url(text, QUrl::StrictMode);
  const QString path = url.path();
  // A path of just "/" is let through and dropped below; user info, a query or a fragment is
  // refused, even if the host is fine.
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
      !url.userInfo().isEmpty() || (!path.isEmpty() && path != QLatin1String("/")) ||
      url.hasQuery() || url.hasFragment()) {
    Refuse(QStringLiteral("--public-origin takes https://host[:port]: %1").arg(text));
  }
  return url.adjusted(QUrl::RemovePath).toString();
}

}  // namespace

// An option given twice keeps its last value, as each one simply overwrites its field.
ServiceOptions ParseServiceOptions(const QStringList& arguments) {
  ServiceOptions options;
  for (qsizetype next = 0; next < arguments.size(); ++next) {
    const QString& argument = arguments[next];
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    // Cut at the first "=" only, so a value may hold more of them: "--database=host=a dbname=b"
    // gives the name "--database" and the value "host=a dbname=b".
    const bool hasInlineValue = argument.startsWith(QLatin1String("--")) && equals > 0;
    const QString name = hasInlineValue ? argument.left(equals) : argument;
    const QString inlineValue = hasInlineValue ? argument.mid(equals + 1) : QString();
    // A lambda, because fetching a value can use up the next argument: it may run only in the
    // branch of an option that takes one, and only once there.
    const auto value = [&] { return ValueOf(arguments, next, name, inlineValue, hasInlineValue); };
    if (name == QLatin1String("--address")) {
      options.address = value();
    } else if (name == QLatin1String("--port")) {
      options.port = PortOf(value());
    } else if (name == QLatin1String("--data")) {
      options.dataFolder = value();
    } else if (name == QLatin1String("--database")) {
      options.database = DatabaseOf(value());
    } else if (name == QLatin1String("--public-origin")) {
      options.publicOrigin = PublicOriginOf(value());
    } else if (name == QLatin1String("--resources")) {
      options.resourceFolder = value();
    } else if (name == QLatin1String("--sandbox-id-port")) {
      options.sandboxIdPort = PortOf(value());
    } else if (name == QLatin1String("--sandbox-sso-port")) {
      options.sandboxSsoPort = PortOf(value());
    } else if (name == QLatin1String("--sandbox-game-port")) {
      options.sandboxGamePort = PortOf(value());
    } else if (name == QLatin1String("--workers")) {
      options.workers = NumberOf(value(), 1, kMostWorkers, QStringLiteral("a worker count"));
    } else if (name == QLatin1String("--request-deadline")) {
      // Read as whole seconds and stored as milliseconds: "10" becomes 10000 ms. The lowest value
      // is 1, so a deadline cannot be switched off with 0.
      options.requestDeadline = std::chrono::seconds(
          NumberOf(value(), 1, kLongestDeadlineSeconds, QStringLiteral("a number of seconds")));
    } else if (name == QLatin1String("--idle-timeout")) {
      options.idleTimeout = std::chrono::seconds(
          NumberOf(value(), 1, kLongestDeadlineSeconds, QStringLiteral("a number of seconds")));
    } else if (name == QLatin1String("--answer-deadline")) {
      options.answerDeadline = std::chrono::seconds(
          NumberOf(value(), 1, kLongestDeadlineSeconds, QStringLiteral("a number of seconds")));
    } else if (name == QLatin1String("--connections-per-address")) {
      options.connectionsPerAddress =
          NumberOf(value(), 1, kMostConnectionsPerAddress, QStringLiteral("a connection count"));
    } else if (name == QLatin1String("--publisher-sandbox") && !hasInlineValue) {
      // A switch takes no value: "--publisher-sandbox=yes" fails this test, matches no other
      // branch and is refused as unknown.
      options.publisherSandbox = true;
    } else if ((name == QLatin1String("--help") || name == QLatin1String("-h")) &&
               !hasInlineValue) {
      // Parsing goes on after this, so that a later mistake still raises UsageError.
      options.showHelp = true;
    } else {
      Refuse(QStringLiteral("Unknown option: %1").arg(argument));
    }
  }
  // Done after the loop so that the order of --data and --resources does not matter. An empty
  // value counts as not given.
  if (options.dataFolder.isEmpty()) options.dataFolder = DefaultDataFolder();
  if (options.resourceFolder.isEmpty()) {
    // Built from the final data folder: with "--data /srv/v" it is "/srv/v/resources".
    options.resourceFolder = QDir(options.dataFolder).filePath(QStringLiteral("resources"));
  }
  return options;
}

// Only works out the path; the folder is not created here. The generic location does not depend on
// an application name, which main() has not set when the options are parsed.
QString DefaultDataFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("vintra-service"));
}

QString ServiceUsage() {
  // The defaults and limits in this text are written out by hand and must follow ServiceOptions
  // and the constants above. Only the data folder is filled in, at %1, so another "%" followed by
  // a digit would upset the result.
  return QStringLiteral(
             "Usage:\n"
             "  vintra-service [--address A] [--port N] [--data DIR] [--database ADDRESS]\n"
             "                 [--resources DIR] [--public-origin URL]\n"
             "                 [--publisher-sandbox [--sandbox-id-port N] [--sandbox-sso-port N]\n"
             "                                      [--sandbox-game-port N]]\n"
             "                 [--workers N] [--request-deadline S] [--idle-timeout S]\n"
             "                 [--answer-deadline S] [--connections-per-address N]\n"
             "  vintra-service admin [--data DIR] [--database ADDRESS] COMMAND [ARGUMENTS]\n"
             "\n"
             "  --address A          address to listen on (default 127.0.0.1)\n"
             "  --port N             port to listen on (default 8443; 0 picks a free port)\n"
             "  --data DIR           database and certificate folder (default %1)\n"
             "  --database ADDRESS   keep the data in a PostgreSQL database instead, shared by\n"
             "                       any number of service processes: a postgresql:// address\n"
             "                       or libpq settings (host=... dbname=...); a password goes\n"
             "                       in libpq's password file, not here\n"
             "  --resources DIR      game resource folder (default DIR/resources)\n"
             "  --public-origin URL  https://host[:port] where clients reach the service, for\n"
             "                       the addresses it hands out (behind a reverse proxy, the\n"
             "                       proxy's; default: the address it listens on)\n"
             "  --publisher-sandbox  also answer the publisher's paths, for offline demos\n"
             "  --sandbox-id-port N  the sandbox's ID host port (default 0: a free port)\n"
             "  --sandbox-sso-port N the sandbox's SSO host port (default 0: a free port)\n"
             "  --sandbox-game-port N\n"
             "                       the sandbox's game socket port (default 0: a free port)\n"
             "  --workers N          requests served at once, per host (default 8, at most 256)\n"
             "  --request-deadline S seconds a client has to send each whole request, from\n"
             "                       connecting or from its first byte (default 10)\n"
             "  --idle-timeout S     seconds a connection may wait for its next request\n"
             "                       (default 5)\n"
             "  --answer-deadline S  seconds a client has to take in each whole answer\n"
             "                       (default 60)\n"
             "  --connections-per-address N\n"
             "                       connections one client address may hold at once\n"
             "                       (default 64, at most 4096)\n"
             "\n"
             "Run \"vintra-service admin help\" for the admin commands.")
      .arg(DefaultDataFolder());
}

}  // namespace vintra::service

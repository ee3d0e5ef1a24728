/*
 * Runs one administration command against the service's store and prints listings as tab-separated
 * lines. The leading options are taken off first and decide which store is opened; the next word
 * is looked up in a table whose entries hold a name, an argument count and a function. The word,
 * the argument count and the database address are checked before a folder is made or the store
 * opened, while values are checked by the command's own function afterwards. Refusals of the
 * command line travel as UsageError with the usage text attached, so no function here returns an
 * error status.
 */
#include "service/admin/admin_command.h"

#include <algorithm>
#include <functional>

#include "base/error.h"
#include "base/owner_only_file.h"
#include "service/configured_values.h"
#include "service/options.h"
#include "service/sandbox/sandbox_accounts.h"
#include "service/service_errors.h"
#include "service/storage/postgres_address.h"
#include "service/storage/service_database.h"

namespace vintra::service {

namespace {

// Serves both the help command and the end of every refusal, so a new entry in the command table
// needs its line here too.
constexpr char kAdminUsage[] =
    "Usage: vintra-service admin [--data DIR] [--database ADDRESS] COMMAND [ARGUMENTS]\n"
    "  show                                 settings, urls and dashboard values in effect\n"
    "  set-setting NAME VALUE               a setting of the start-up answer\n"
    "  remove-setting NAME\n"
    "  set-url NAME VALUE                   FacebookAdmin, UserAgent or Zing_User_Agent\n"
    "  set-dashboard NAME VALUE             title, notice or accountLimit\n"
    "  add-server ID NAME [--maintenance]   adds or replaces a game server\n"
    "  remove-server ID\n"
    "  list-servers\n"
    "  server-maintenance ID on|off         marks a game server as in maintenance or not\n"
    "  sandbox-account NAME PASSWORD        adds or replaces an account of the publisher sandbox\n"
    "  sandbox-account-remove NAME\n"
    "  list-sandbox-accounts\n";

// Being noreturn, it ends the caller's path: code after a failed check can rely on the check
// having passed.
[[noreturn]] void Refuse(const QString& message) {
  throw UsageError(message + QStringLiteral("\n\n") + QLatin1String(kAdminUsage));
}

void Print(std::ostream& out, const QStringList& fields) {
  out << fields.join(QLatin1Char('\t')).toStdString() << '\n';
}

// The kind goes first on each line, so the three groups printed by "show" can be told apart:
// setting, name and value, with tabs between them.
void PrintValues(std::ostream& out, const char* kind, const NamedValues& values) {
  for (const auto& [name, value] : values) Print(out, {QLatin1String(kind), name, value});
}

// The name is checked against its table before anything is stored, so a mistyped name is refused
// and not kept as an entry of its own.
void SetValue(ServiceStore& store, ValueTable table, const QString& name, const QString& value) {
  if (!IsConfigurableName(table, name)) Refuse(QStringLiteral("Unknown name: %1").arg(name));
  bool isNumber = false;
  if (table == ValueTable::Dashboard && name == QLatin1String("accountLimit")) {
    // Only the success flag matters; the number is dropped and the text is stored as given. "12"
    // passes, while "12a", an empty value or 3000000000, which does not fit an int, is refused.
    value.toInt(&isNumber);
    if (!isNumber) Refuse(QStringLiteral("accountLimit must be a whole number"));
  }
  store.setValue(table, name, value);
}

void SetServerMaintenance(ServiceStore& store, const QString& id, const QString& state) {
  if (state != QLatin1String("on") && state != QLatin1String("off")) {
    Refuse(QStringLiteral("server-maintenance takes on or off, not %1").arg(state));
  }
  // The store reports false when it has no server to mark, which becomes a refusal here so that a
  // mistyped id does not pass silently.
  if (!store.setServerMaintenance(id, state == QLatin1String("on"))) {
    Refuse(QStringLiteral("No game server has the id %1").arg(id));
  }
}

// The count covers the required arguments only; run may index the list up to it without checking,
// because CommandArguments has compared the sizes before.
struct Command {
  const char* name;
  qsizetype argumentCount;
  std::function<void(ServiceStore&, const QStringList&, std::ostream&)> run;
};

// The table is built on the first call and lives until the program ends, so an iterator into it
// stays valid while the command runs.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"show", 0,
       [](ServiceStore& store, const QStringList&, std::ostream& out) {
         const Settings& settings = Settings::instance();
         PrintValues(out, "setting", EffectiveValues(ValueTable::Settings, store, settings));
         PrintValues(out, "url", EffectiveValues(ValueTable::Urls, store, settings));
         PrintValues(out, "dashboard", EffectiveValues(ValueTable::Dashboard, store, settings));
       }},
      {"set-setting", 2,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         SetValue(store, ValueTable::Settings, a[0], a[1]);
       }},
      {"remove-setting", 1,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         store.removeValue(ValueTable::Settings, a[0]);
       }},
      {"set-url", 2,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         SetValue(store, ValueTable::Urls, a[0], a[1]);
       }},
      {"set-dashboard", 2,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         SetValue(store, ValueTable::Dashboard, a[0], a[1]);
       }},
      {"add-server", 2,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         // The presence of a third argument is enough: CommandArguments lets one through only when
         // it is "--maintenance".
         store.putServer({a[0], a[1], a.size() > 2});
       }},
      {"remove-server", 1,
       [](ServiceStore& store, const QStringList& a, std::ostream&) { store.removeServer(a[0]); }},
      {"list-servers", 0,
       [](ServiceStore& store, const QStringList&, std::ostream& out) {
         for (const GameServer& server : store.servers()) {
           // The last field is empty for a server that is not in maintenance, so each line still
           // has three fields and then ends in a tab.
           Print(out, {server.id, server.name,
                       server.maintenance ? QStringLiteral("maintenance") : QString()});
         }
       }},
      {"server-maintenance", 2,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         SetServerMaintenance(store, a[0], a[1]);
       }},
      {"sandbox-account", 2,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         SandboxAccounts(store).put(a[0], a[1]);
       }},
      {"sandbox-account-remove", 1,
       [](ServiceStore& store, const QStringList& a, std::ostream&) {
         SandboxAccounts(store).remove(a[0]);
       }},
      {"list-sandbox-accounts", 0,
       [](ServiceStore& store, const QStringList&, std::ostream& out) {
         for (const SandboxAccount& account : store.sandboxAccounts()) {
           Print(out, {account.username});
         }
       }},
  };
  return commands;
}

// The command's own arguments; "add-server" alone takes the flag "--maintenance" after them.
QStringList CommandArguments(const Command& command, QStringList arguments) {
  // The flag counts only as the last of exactly one argument too many. "add-server 7 North
  // --maintenance" has 2 + 1 arguments and passes; with any other third word the flag is false, 3
  // differs from 2 and the command is refused.
  const bool maintenance = QLatin1String(command.name) == QLatin1String("add-server") &&
                           arguments.size() == command.argumentCount + 1 &&
                           arguments.last() == QLatin1String("--maintenance");
  if (arguments.size() != command.argumentCount + (maintenance ? 1 : 0)) {
    Refuse(QStringLiteral("%1 takes %2 argument(s)")
               .arg(QLatin1String(command.name))
               .arg(command.argumentCount));
  }
  return arguments;
}

// Where the admin command works: the data folder and the database, as the service has them.
struct AdminTarget {
  QString dataFolder = DefaultDataFolder();
  QString database;
};

// Takes the leading "--data" and "--database" options (each "--name value" or "--name=value")
// off the arguments.
AdminTarget TakeTarget(QStringList& rest) {
  // Changes the caller's list: what is left begins with the command. The loop stops at the first
  // word that is neither option, so options written after the command stay among its arguments. An
  // option given twice keeps its last value.
  AdminTarget target;
  while (!rest.isEmpty()) {
    const QString first = rest.first();
    // Only the first equals sign splits, so "--data=/srv/a=b" gives the folder "/srv/a=b".
    const qsizetype equals = first.indexOf(QLatin1Char('='));
    const QString name = equals > 0 ? first.left(equals) : first;
    // Points into target, so both ways of writing an option store through the same pointer; null
    // means the word is not an option.
    QString* const field = name == QLatin1String("--data")       ? &target.dataFolder
                           : name == QLatin1String("--database") ? &target.database
                                                                 : nullptr;
    if (field == nullptr) break;
    if (equals > 0) {
      *field = first.mid(equals + 1);
      rest.removeFirst();
    } else {
      // The separate form needs two entries; without this check rest[1] would read past the end of
      // the list.
      if (rest.size() < 2) Refuse(QStringLiteral("%1 needs a value").arg(name));
      *field = rest[1];
      rest = rest.mid(2);
    }
  }
  return target;
}

}  // namespace

int RunAdminCommand(const QStringList& arguments, std::ostream& out) {
  QStringList rest = arguments;
  const AdminTarget target = TakeTarget(rest);
  if (!target.database.isEmpty()) {
    if (const std::optional<QString> refusal = PostgresAddressRefusal(target.database)) {
      Refuse(*refusal);
    }
  }
  if (rest.isEmpty()) Refuse(QStringLiteral("No command given"));
  // Answered before the table lookup, so help needs no data folder or database and ignores further
  // words.
  if (rest.first() == QLatin1String("help")) {
    out << kAdminUsage;
    return 0;
  }
  const auto& commands = Commands();
  const auto command = std::find_if(commands.begin(), commands.end(), [&](const Command& c) {
    return rest.first() == QLatin1String(c.name);
  });
  if (command == commands.end()) Refuse(QStringLiteral("Unknown command: %1").arg(rest.first()));
  const QStringList commandArguments = CommandArguments(*command, rest.mid(1));
  // The folder is made only when no database address is given.
  if (target.database.isEmpty() && !MakeOwnerOnlyFolder(target.dataFolder)) {
    throw FileError(QStringLiteral("The data folder cannot be made: %1").arg(target.dataFolder));
  }
  const std::unique_ptr<ServiceStore> store =
      OpenServiceDatabase(target.dataFolder, target.database);
  // The store is closed when its pointer goes out of scope, also when the command raises.
  command->run(*store, commandArguments, out);
  return 0;
}

}  // namespace vintra::service

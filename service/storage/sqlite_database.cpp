#include "service/storage/sqlite_database.h"

#include <QByteArray>
#include <QFile>

#include "service/storage/storage_error.h"

namespace vintra::service {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// The database holds every key, so it and the files SQLite keeps beside it are owner-only
// whatever the umask. SQLite gives each file it creates beside a database the permissions of the
// database file, so making that file first, owner-only, covers new files; files from an earlier
// run are narrowed. Where the file system keeps no permissions there is nothing to narrow, and
// opening goes on.
void MakeOwnerOnly(const QString& path) {
  constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile database(path);
  if (!database.exists()) database.open(QIODevice::ReadWrite, kOwnerOnly);  // SQLite fills it
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    QFile::setPermissions(path + QLatin1String(suffix), kOwnerOnly);  // absent files stay absent
  }
}

}  // namespace

SqliteDatabase::SqliteDatabase(const QString& path) {
  MakeOwnerOnly(path);
  sqlite3* handle = nullptr;
  const int opened =
      sqlite3_open_v2(path.toUtf8().constData(), &handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  handle_.reset(handle);  // closed even when opening failed
  if (opened != SQLITE_OK) fail("opening the database");
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  execute("PRAGMA journal_mode = WAL");
  execute("PRAGMA synchronous = NORMAL");
  execute("PRAGMA foreign_keys = ON");
}

void SqliteDatabase::execute(const char* sql) {
  if (sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("running SQL");
}

void SqliteDatabase::fail(const char* step) const {
  const char* detail = handle() != nullptr ? sqlite3_errmsg(handle()) : "out of memory";
  throw StorageError(QStringLiteral("Storage failed while %1: %2")
                         .arg(QLatin1String(step), QString::fromUtf8(detail)));
}

SqliteStatement::SqliteStatement(SqliteDatabase& database, const char* sql) : database_(database) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database.handle(), sql, -1, &statement, nullptr) != SQLITE_OK) {
    database.fail("preparing a statement");
  }
  statement_.reset(statement);
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text) {
  // The length is passed, so text holding U+0000 is kept whole.
  const QByteArray bytes = text.toUtf8();
  if (sqlite3_bind_text64(statement_.get(), index, bytes.constData(),
                          static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    database_.fail("binding a value");
  }
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t number) {
  if (sqlite3_bind_int64(statement_.get(), index, number) != SQLITE_OK) {
    database_.fail("binding a value");
  }
  return *this;
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(statement_.get());
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  database_.fail("running a statement");
}

void SqliteStatement::run() {
  while (step()) {
  }
}

QString SqliteStatement::text(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_.get(), column));
  const int size = sqlite3_column_bytes(statement_.get(), column);
  return QString::fromUtf8(bytes, size);
}

std::int64_t SqliteStatement::number(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database_(database) {
  database_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  if (!done_) sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
  database_.execute("COMMIT");
  done_ = true;
}

}  // namespace vintra::service

#pragma once

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <memory>

namespace vintra::service {

class SqliteDatabase;

// One prepared statement. Values only ever reach SQL through the bind calls, never through the
// statement's text. Parameters are numbered from 1, result columns from 0.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& database, const char* sql);
  SqliteStatement& bind(int index, const QString& text);
  SqliteStatement& bind(int index, std::int64_t number);
  // Runs the statement to its next row: true when a row is there, false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  QString text(int column) const;
  std::int64_t number(int column) const;

 private:
  SqliteDatabase& database_;
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_{nullptr, sqlite3_finalize};
};

// A connection to a database file, opened (and created when missing) in write-ahead-log mode. The
// file and the ones SQLite keeps beside it are owner-only.
// Errors raise StorageError with SQLite's message. One thread at a time may use it.
class SqliteDatabase {
 public:
  explicit SqliteDatabase(const QString& path);

  // Runs fixed SQL text (schema changes, pragmas) that carries no values.
  void execute(const char* sql);
  [[noreturn]] void fail(const char* step) const;
  sqlite3* handle() const { return handle_.get(); }

 private:
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle_{nullptr, sqlite3_close};
};

// Commits on commit(); rolls back when left without it (an error on the way).
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& database);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteDatabase& database_;
  bool done_ = false;
};

}  // namespace vintra::service

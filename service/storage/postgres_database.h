#pragma once

#include <libpq-fe.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vintra::service {

// A value handed to a statement: a text (sent as its UTF-8 bytes to a bytea parameter, so any
// character, U+0000 included, arrives whole), a whole number (int8) or a flag (boolean).
using PostgresValue = std::variant<QString, std::int64_t, bool>;

// What one statement gave back, its values in binary form. Rows and columns count from 0.
class PostgresRows {
 public:
  explicit PostgresRows(PGresult* result) : result_(result, PQclear) {}

  int count() const { return PQntuples(result_.get()); }
  // A bytea or text column, read as UTF-8.
  QString text(int row, int column) const;
  // An int2, int4 or int8 column.
  std::int64_t number(int row, int column) const;
  // A boolean column.
  bool flag(int row, int column) const;
  // How many rows an INSERT, UPDATE or DELETE changed.
  int changed() const;

 private:
  std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

// One connection to a PostgreSQL server, opened from a libpq connection string
// ("postgresql://…" or "host=… dbname=…"). Values reach SQL only as parameters $1, $2, …, never
// through the statement's text. Errors raise StorageError with the server's main message
// (never the values of the statement). One thread at a time may use it.
class PostgresConnection {
 public:
  explicit PostgresConnection(const std::string& connectionString);

  PostgresRows run(const char* sql, const std::vector<PostgresValue>& parameters = {});
  // Runs fixed SQL text that carries no values (schema changes), one or more statements.
  void execute(const char* sql);
  // Whether the next user may have it: connected to the server, and outside any transaction.
  bool reusable() const {
    return PQstatus(handle_.get()) == CONNECTION_OK &&
           PQtransactionStatus(handle_.get()) == PQTRANS_IDLE;
  }
  // reusable(), after taking in without waiting what the server sent while the connection was
  // idle: nothing, unless the server ended the connection (a restart, an administrator).
  bool stillReusable();

 private:
  [[noreturn]] void fail(const char* step, const PGresult* result) const;
  PostgresRows checked(PGresult* result, const char* step) const;

  std::unique_ptr<PGconn, decltype(&PQfinish)> handle_{nullptr, PQfinish};
};

// Commits on commit(); rolls back when left without it (an error on the way).
class PostgresTransaction {
 public:
  explicit PostgresTransaction(PostgresConnection& connection);
  ~PostgresTransaction();
  PostgresTransaction(const PostgresTransaction&) = delete;
  PostgresTransaction& operator=(const PostgresTransaction&) = delete;
  void commit();

 private:
  PostgresConnection& connection_;
  bool done_ = false;
};

}  // namespace vintra::service

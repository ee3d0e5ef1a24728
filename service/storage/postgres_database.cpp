#include "service/storage/postgres_database.h"

#include <poll.h>

#include <QByteArray>
#include <QtEndian>

#include "service/storage/storage_error.h"

namespace vintra::service {

namespace {

// The type ids of the server's built-in types that the store sends and reads; they never change.
constexpr Oid kBoolType = 16;
constexpr Oid kByteaType = 17;
constexpr Oid kInt8Type = 20;
constexpr Oid kInt2Type = 21;
constexpr Oid kInt4Type = 23;
constexpr int kBinary = 1;

// The parameters of one statement in libpq's form; the arrays point into `bytes`.
struct BoundParameters {
  explicit BoundParameters(const std::vector<PostgresValue>& parameters) {
    for (const PostgresValue& parameter : parameters) {
      if (const auto* text = std::get_if<QString>(&parameter)) {
        add(kByteaType, text->toUtf8());
      } else if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
        QByteArray bigEndian(sizeof(std::int64_t), '\0');
        qToBigEndian(*number, bigEndian.data());
        add(kInt8Type, bigEndian);
      } else {
        add(kBoolType, QByteArray(1, std::get<bool>(parameter) ? '\1' : '\0'));
      }
    }
    for (const QByteArray& value : bytes) values.push_back(value.constData());
  }

  void add(Oid type, QByteArray value) {
    types.push_back(type);
    lengths.push_back(static_cast<int>(value.size()));
    formats.push_back(kBinary);
    bytes.push_back(std::move(value));
  }

  int count() const { return static_cast<int>(types.size()); }

  std::vector<QByteArray> bytes;
  std::vector<Oid> types;
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
};

}  // namespace

QString PostgresRows::text(int row, int column) const {
  return QString::fromUtf8(PQgetvalue(result_.get(), row, column),
                           PQgetlength(result_.get(), row, column));
}

std::int64_t PostgresRows::number(int row, int column) const {
  const char* value = PQgetvalue(result_.get(), row, column);
  switch (PQftype(result_.get(), column)) {
    case kInt2Type:
      return qFromBigEndian<std::int16_t>(value);
    case kInt4Type:
      return qFromBigEndian<std::int32_t>(value);
    case kInt8Type:
      return qFromBigEndian<std::int64_t>(value);
    default:
      throw StorageError(QStringLiteral("A column read as a number holds another type"));
  }
}

bool PostgresRows::flag(int row, int column) const {
  return PQgetlength(result_.get(), row, column) == 1 &&
         *PQgetvalue(result_.get(), row, column) != '\0';
}

int PostgresRows::changed() const { return QByteArray(PQcmdTuples(result_.get())).toInt(); }

PostgresConnection::PostgresConnection(const std::string& connectionString) {
  // The string may hold any libpq setting; the program's name only fills in where it names none.
  const char* const keywords[] = {"dbname", "fallback_application_name", nullptr};
  const char* const values[] = {connectionString.c_str(), "vintra-service", nullptr};
  handle_.reset(PQconnectdbParams(keywords, values, /*expand_dbname=*/1));
  if (handle_ == nullptr) throw StorageError(QStringLiteral("Out of memory"));
  if (PQstatus(handle_.get()) != CONNECTION_OK) fail("connecting to the database", nullptr);
  // The server's notices ("already exists, skipping") are no failures and not for the output.
  PQsetNoticeProcessor(
      handle_.get(), [](void*, const char*) {}, nullptr);
}

bool PostgresConnection::stillReusable() {
  // An idle connection has nothing to read but the server's notices, or, when the server ended
  // it, its last message and then the end, which libpq meets on the read after.
  pollfd socket{PQsocket(handle_.get()), POLLIN, 0};
  while (reusable() && poll(&socket, 1, 0) > 0 && PQconsumeInput(handle_.get()) == 1) {
  }
  return reusable();
}

PostgresRows PostgresConnection::run(const char* sql,
                                     const std::vector<PostgresValue>& parameters) {
  const BoundParameters bound(parameters);
  return checked(
      PQexecParams(handle_.get(), sql, bound.count(), bound.types.data(), bound.values.data(),
                   bound.lengths.data(), bound.formats.data(), kBinary),
      "running a statement");
}

void PostgresConnection::execute(const char* sql) {
  checked(PQexec(handle_.get(), sql), "running SQL");
}

PostgresRows PostgresConnection::checked(PGresult* result, const char* step) const {
  PostgresRows rows(result);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(step, result);
  return rows;
}

void PostgresConnection::fail(const char* step, const PGresult* result) const {
  // The main message only: the detail lines of some errors quote the values of a row.
  const char* primary =
      result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const QString detail =
      QString::fromUtf8(primary != nullptr ? primary : PQerrorMessage(handle_.get())).trimmed();
  throw StorageError(
      QStringLiteral("Storage failed while %1: %2").arg(QLatin1String(step), detail));
}

PostgresTransaction::PostgresTransaction(PostgresConnection& connection) : connection_(connection) {
  connection_.execute("BEGIN");
}

PostgresTransaction::~PostgresTransaction() {
  if (done_) return;
  try {
    connection_.execute("ROLLBACK");
  } catch (const Error&) {
    // A lost connection rolls back on the server by itself.
  }
}

void PostgresTransaction::commit() {
  connection_.execute("COMMIT");
  done_ = true;
}

}  // namespace vintra::service

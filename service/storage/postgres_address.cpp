#include "service/storage/postgres_address.h"

#include <libpq-fe.h>

#include <memory>

namespace vintra::service {

namespace {

using Settings = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

bool IsAddress(const QString& text) {
  return text.startsWith(QLatin1String("postgresql://")) ||
         text.startsWith(QLatin1String("postgres://"));
}

}  // namespace

std::optional<QString> PostgresAddressRefusal(const QString& address) {
  // libpq reads any text without "=" as a database name; the service takes none such.
  if (!IsAddress(address) && !address.contains(QLatin1Char('='))) {
    return QStringLiteral(
        "--database takes a postgresql:// address or libpq settings "
        "(host=... dbname=...)");
  }
  char* error = nullptr;
  const Settings settings(PQconninfoParse(address.toUtf8().constData(), &error), PQconninfoFree);
  // libpq's message may quote the text, and so a password in it: it is not passed on.
  PQfreemem(error);
  if (settings == nullptr) return QStringLiteral("--database is not a libpq connection string");
  for (const PQconninfoOption* setting = settings.get(); setting->keyword != nullptr; ++setting) {
    if (qstrcmp(setting->keyword, "password") == 0 && setting->val != nullptr &&
        setting->val[0] != '\0') {
      return QStringLiteral(
          "--database holds a password: put it in a password file "
          "(~/.pgpass, PGPASSFILE or passfile=...) instead");
    }
  }
  return std::nullopt;
}

}  // namespace vintra::service

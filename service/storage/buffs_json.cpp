/*
 * Turns a buff list into JSON text and back in the same order; reading is strict, so one wrong
 * element fails the whole list.
 */
#include "service/storage/buffs_json.h"

#include "base/error.h"
#include "codec/json_lookup.h"

namespace vintra::service {

QString WriteBuffsJson(const QStringList& buffs) {
  // Starting from an explicit array makes an empty list "[]"; a default Json would give "null",
  // which ReadBuffsJson refuses.
  Json array = Json::array();
  for (const QString& buff : buffs) array.push_back(buff.toStdString());
  return QString::fromStdString(array.dump());
}

QStringList ReadBuffsJson(const QString& json) {
  const Json array = ParseJson(json.toStdString());
  if (!array.is_array()) throw JsonLookupError(QStringLiteral("Stored buffs are not a list"));
  QStringList buffs;
  for (const Json& buff : array) {
    if (!buff.is_string()) throw JsonLookupError(QStringLiteral("A stored buff is not a text"));
    buffs.append(QString::fromStdString(buff.get<std::string>()));
  }
  return buffs;
}

}  // namespace vintra::service

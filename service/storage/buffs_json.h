#pragma once

#include <QString>
#include <QStringList>

namespace vintra::service {

// The buff list of a boss configuration as it is stored: a JSON array of strings.
QString WriteBuffsJson(const QStringList& buffs);
// Raises JsonParseError or JsonLookupError for text that is not such an array.
QStringList ReadBuffsJson(const QString& json);

}  // namespace vintra::service

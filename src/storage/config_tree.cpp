/*
 * Walks a JSON tree by "/" paths: reading converts the path to the dotted form of the JSON
 * lookups, writing descends piece by piece itself.
 */
#include "storage/config_tree.h"

#include <QStringList>

namespace vintra {

const Json* FindConfigPath(const Json& root, const QString& path) {
  QString dotted = path;
  dotted.replace(QLatin1Char('/'), QLatin1Char('.'));
  return FindJsonPath(root, dotted.toStdString());
}

void StoreConfigPath(Json& root, const QString& path, Json value) {
  if (path.isEmpty()) return;
  const QStringList pieces = path.split(QLatin1Char('/'));
  Json* node = &root;
  for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
    const std::string name = pieces[i].toStdString();
    // Checked before indexing, since nlohmann's operator[] turns a null into an object and throws
    // on other kinds.
    if (!node->is_object()) return;
    if (!node->contains(name)) (*node)[name] = Json::object();
    node = &(*node)[name];
  }
  if (!node->is_object()) return;
  const std::string last = pieces.last().toStdString();
  node->erase(last);
  (*node)[last] = std::move(value);
}

}  // namespace vintra

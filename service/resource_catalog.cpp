/*
 * Walks a folder once into a list of names, paths and digests, then sorts it so that lookups by
 * name can use a binary search.
 */
#include "service/resource_catalog.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>

#include "codec/md5.h"

namespace vintra::service {

ResourceCatalog ResourceCatalog::scan(const QString& folder) {
  ResourceCatalog catalog;
  const QDir root(folder);
  QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    catalog.entries_.push_back({root.relativeFilePath(path), path, Md5File(path)});
  }
  // find() searches with this same order; sorting by anything else would make it miss entries that
  // are present.
  std::sort(catalog.entries_.begin(), catalog.entries_.end(),
            [](const ServedResource& a, const ServedResource& b) { return a.name < b.name; });
  return catalog;
}

const ServedResource* ResourceCatalog::find(const QString& name) const {
  const auto found = std::lower_bound(
      entries_.begin(), entries_.end(), name,
      [](const ServedResource& entry, const QString& wanted) { return entry.name < wanted; });
  // lower_bound gives the first entry not below the name, which may be a different, later one, so
  // equality is tested too.
  return found != entries_.end() && found->name == name ? &*found : nullptr;
}

}  // namespace vintra::service

#pragma once

#include <QString>
#include <vector>

namespace vintra::service {

// A game resource file that the service offers: its name (the path below the resource folder,
// with "/" between folders), where it lies, and the MD5 of its bytes.
struct ServedResource {
  QString name;
  QString path;
  QString md5;
};

// The resource folder's files and their digests, read once when the service starts. Only the
// files listed here are ever served, so no request can reach outside the folder.
class ResourceCatalog {
 public:
  ResourceCatalog() = default;
  // Every regular file below the folder (symbolic links are skipped), sorted by name. A missing
  // folder gives an empty catalog.
  static ResourceCatalog scan(const QString& folder);

  const std::vector<ServedResource>& entries() const { return entries_; }
  // The resource of that exact name, or nullptr.
  const ServedResource* find(const QString& name) const;

 private:
  std::vector<ServedResource> entries_;
};

}  // namespace vintra::service

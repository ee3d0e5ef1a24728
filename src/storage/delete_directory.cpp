/*
 * Logs the path first, then removes the tree through the overload that stores failures instead of
 * throwing.
 */
#include "storage/delete_directory.h"

#include <filesystem>
#include <system_error>

#include "base/log.h"

namespace vintra {

void DeleteDirectory(const QString& path) {
  VtLogFormat(QStringLiteral("delete directory: %s"), path);
  std::error_code ignored;
  std::filesystem::remove_all(path.toStdString(), ignored);
}

}  // namespace vintra

#include <QDir>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "storage/data_paths.h"
#include "storage/resource_path.h"

// The names of the service's resource list decide where downloaded files are written. Whatever the
// name, a path that is given lies strictly inside Vintra's folder, holds no control character, and
// is not one of Vintra's own files; one leading "\" and the kind of separator change nothing.
namespace {

const QString kFolder = QStringLiteral("/home/player/.local/share/Vintra");

bool HasControlCharacter(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar character) { return character.category() == QChar::Other_Control; });
}

void CheckInside(const QString& path) {
  const QString cleaned = QDir::cleanPath(path);
  if (cleaned != path || !cleaned.startsWith(kFolder + u'/') || HasControlCharacter(cleaned)) {
    __builtin_trap();
  }
  const QString firstSegment = cleaned.mid(kFolder.size() + 1).section(u'/', 0, 0);
  if (firstSegment.isEmpty() || firstSegment == QLatin1String("..") ||
      vintra::IsVintraOwnName(firstSegment)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString name =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<QString> path = vintra::ResourcePath(kFolder, name);
  if (path) CheckInside(*path);

  if (name.startsWith(u'\\') || name.startsWith(u'/')) return 0;
  if (vintra::ResourcePath(kFolder, u'\\' + name) != path) __builtin_trap();
  QString slashed = name;
  if (vintra::ResourcePath(kFolder, slashed.replace(u'\\', u'/')) != path) __builtin_trap();
  return 0;
}

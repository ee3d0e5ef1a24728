#include "storage/resource_path.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

#include "storage/data_paths.h"

namespace vintra {

namespace {

bool StartsWithDriveLetter(const QString& name) {
  return name.size() >= 2 && name[1] == u':' && name[0].isLetter() && name[0].unicode() < 0x80;
}

// NUL would cut the name where the system reads it, and no resource needs any other control
// character.
bool HasControlCharacter(const QString& name) {
  return std::any_of(name.begin(), name.end(),
                     [](QChar character) { return character.category() == QChar::Other_Control; });
}

}  // namespace

std::optional<QString> ResourcePath(const QString& vintraFolder, const QString& name) {
  if (HasControlCharacter(name)) return std::nullopt;
  QString relative = name;
  relative.replace(u'\\', u'/');
  // A single leading "\" means "inside the folder"; a leading "/" or "\\" is a path of its own.
  if (name.startsWith(u'\\')) relative.remove(0, 1);
  if (relative.startsWith(u'/') || StartsWithDriveLetter(relative)) return std::nullopt;

  QStringList segments;
  for (const QString& segment : relative.split(u'/', Qt::SkipEmptyParts)) {
    if (segment == QLatin1String("..")) return std::nullopt;
    if (segment != QLatin1String(".")) segments.append(segment);
  }
  if (segments.isEmpty() || IsVintraOwnName(segments.first())) return std::nullopt;
  // Joined by hand: QDir::filePath would hand back a name starting with ":" on its own, as Qt
  // reads such a name as a resource path of its own.
  const QString folder = QDir(vintraFolder).path();
  return (folder.endsWith(u'/') ? folder : folder + u'/') + segments.join(u'/');
}

}  // namespace vintra

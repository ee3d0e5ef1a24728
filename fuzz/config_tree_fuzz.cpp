#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/error.h"
#include "storage/config_tree.h"

// The configuration tree is filled from the service's answers and addressed by "/" paths. The
// first line of the input is a path, the rest the tree's JSON. Any path must find and store without
// fault; a value stored along a way of objects must be found again at its path, as the last member
// of its object, and a store that cannot go through leaves the tree as it was.
namespace {

using vintra::Json;

// A path the lookup reads name by name: no empty name, and none holding the lookup's own marks.
bool IsPlainPath(const QString& path) {
  const QStringList names = path.split(QLatin1Char('/'));
  return std::none_of(names.begin(), names.end(), [](const QString& name) {
    return name.isEmpty() || name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('[')) ||
           name.contains(QLatin1Char(']'));
  });
}

// Whether every step before the last meets an object or nothing.
bool WayIsOpen(const Json& root, const QStringList& names) {
  const Json* node = &root;
  for (qsizetype at = 0; at < names.size(); ++at) {
    if (!node->is_object()) return false;
    if (at + 1 == names.size()) return true;
    const auto found = node->find(names[at].toStdString());
    if (found == node->end()) return true;
    node = &*found;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos) return 0;
  const QString path = QString::fromUtf8(input.data(), static_cast<qsizetype>(lineEnd));
  Json root;
  try {
    root = vintra::ParseJson(input.substr(lineEnd + 1));
  } catch (const vintra::JsonParseError&) {
    return 0;
  }
  vintra::FindConfigPath(root, path);

  const Json before = root;
  const Json stored = {{"stored", path.toStdString()}};
  const bool open = !path.isEmpty() && WayIsOpen(root, path.split(QLatin1Char('/')));
  vintra::StoreConfigPath(root, path, stored);
  if (!open) {
    if (root != before) __builtin_trap();
    return 0;
  }
  if (IsPlainPath(path)) {
    const Json* found = vintra::FindConfigPath(root, path);
    // The empty path names the root, so a path of one name has the root as its object.
    const Json* object = vintra::FindConfigPath(root, path.section(QLatin1Char('/'), 0, -2));
    if (found == nullptr || *found != stored) __builtin_trap();
    if (object == nullptr || object->back() != stored) __builtin_trap();
  }
  return 0;
}

#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vintra::test {

enum class Version { A, B };

// Writes one version of one kind of file into a folder, through Vintra's own writer.
using WriteVersion = std::function<void(const QString& folder, Version version)>;

// The writer of a kind named in support/killed_files.h, or nothing for an unknown kind. Installs
// OS services whose data and Documents folders are the folder being written, so call it once.
std::optional<WriteVersion> FileWriterOf(const QString& kind);

}  // namespace vintra::test

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vintra {

// Files Vintra writes for itself hold accounts, keys and logs: only their owner may read or write
// them, whatever the umask and whatever rights an older copy of the file had.
inline constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder owner-only (0700): folders that are missing on the way are made so from the
// start, and the folder itself is narrowed when an earlier run left it wider. Vintra's folders
// hold accounts and keys, and even their file names tell who plays. False when the folder cannot
// be made; where the file system keeps no rights there is nothing to narrow.
bool MakeOwnerOnlyFolder(const QString& folder);

// Replaces the file with the bytes, owner-only, making its folder owner-only (MakeOwnerOnlyFolder).
// The bytes go to a temporary file in the same folder, owner-only from the start, which is renamed
// over the target only once it is complete: whatever happens meanwhile, the target is the old file
// or the new one, never a cut one. A temporary file that a killed run left is removed by the next
// write (write_in_progress.h). A folder or file that cannot be written raises FileError.
void ReplaceOwnerOnlyFile(const QString& path, const QByteArray& content);

// Opens the file for appending, creating it owner-only when missing and taking every other right
// away when it exists. False when it cannot be opened or its rights cannot be set.
bool OpenOwnerOnlyForAppend(QFile& file);

}  // namespace vintra

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vintra {

// MD5 digests as 32 lower-case hexadecimal digits.
QString Md5Text(const QString& text);  // over the UTF-8 bytes
QString Md5Bytes(const QByteArray& bytes);
QString Md5Stream(QIODevice& stream);  // from the current position to the end

// The digest of a file's bytes, or "FileNotFound" when no file exists at the path. A file that
// exists but cannot be read raises FileError.
QString Md5File(const QString& path);

inline constexpr char kMd5FileNotFound[] = "FileNotFound";

}  // namespace vintra

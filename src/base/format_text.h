#pragma once

#include <QString>
#include <QStringList>
#include <concepts>
#include <string>
#include <string_view>

namespace vintra {

// Fills a format text the way the system's message and log formats are written:
// "%s" takes the next argument as text, "%d" the next as a whole number, and "%N:s" / "%N:d" take
// argument N (counted from 0) and make it the next one. "%%" is a percent sign. A directive that
// names a missing argument is left as written.
QString FormatText(const QString& format, const QStringList& arguments);

// Turns one argument of any usual kind into the text that FormatText places.
inline QString FormatArgument(const QString& value) { return value; }
inline QString FormatArgument(const char* value) { return QString::fromUtf8(value); }
inline QString FormatArgument(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}
inline QString FormatArgument(const std::string& value) { return QString::fromStdString(value); }
template <std::integral T>
QString FormatArgument(T value) {
  return QString::number(value);
}

template <typename... Args>
QString FormatText(const QString& format, const Args&... arguments) {
  return FormatText(format, QStringList{FormatArgument(arguments)...});
}

}  // namespace vintra

#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace vintra {

// The one exception type of the system. Every error carries the system's own message text and a
// stable type name, because several places report errors as "type name: message".
class Error : public std::runtime_error {
 public:
  Error(std::string typeName, const QString& message)
      : std::runtime_error(message.toStdString()), typeName_(std::move(typeName)) {}

  const std::string& typeName() const noexcept { return typeName_; }
  QString message() const { return QString::fromUtf8(what()); }

 private:
  std::string typeName_;
};

// Damaged cipher text, Base64 or hexadecimal input.
class CryptoError : public Error {
 public:
  explicit CryptoError(const QString& message) : Error("CryptoError", message) {}
};

// A JSON value that is missing or of a kind the caller cannot use.
class JsonLookupError : public Error {
 public:
  explicit JsonLookupError(const QString& message) : Error("JsonLookupError", message) {}
};

// JSON text that does not parse.
class JsonParseError : public Error {
 public:
  explicit JsonParseError(const QString& message) : Error("JsonParseError", message) {}
};

// XML text that does not parse, or that lacks what a reader needs.
class XmlError : public Error {
 public:
  explicit XmlError(const QString& message) : Error("XmlError", message) {}
};

// A file that exists but cannot be read or written.
class FileError : public Error {
 public:
  explicit FileError(const QString& message) : Error("FileError", message) {}
};

// A Flash player asked for something it cannot do.
class PlayerError : public Error {
 public:
  explicit PlayerError(const QString& message) : Error("PlayerError", message) {}
};

}  // namespace vintra

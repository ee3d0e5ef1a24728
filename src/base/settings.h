#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "base/cipher_pair.h"
#include "base/error.h"

namespace vintra {

// A setting that does not exist, or a value of the wrong form.
class SettingsError : public Error {
 public:
  explicit SettingsError(const QString& message) : Error("SettingsError", message) {}
};

// Every built-in key, vector, host and label of the system, with compiled-in defaults. Each can be
// overridden, first by an INI file, then by an environment variable:
//   INI file: $VINTRA_SETTINGS, else $XDG_CONFIG_HOME/Vintra/vintra.ini (~/.config/...);
//             keys as named below, in the [General] section. Values holding ',' or ';' must be
//             written in double quotes (the INI format reads ',' as a list, ';' as a comment).
//   environment: "VINTRA_" + the name upper-cased with '.' turned into '_'
//             (log.key -> VINTRA_LOG_KEY).
// Keys and vectors are written as hexadecimal text. Secrets are never logged or printed.
class Settings {
 public:
  // The names of every setting (for "vintra-cli settings" and for validation).
  static QStringList names();

  // The process-wide settings, read once on first use.
  static const Settings& instance();

  // Reads defaults, then the INI file, then the environment. Raises SettingsError for an unknown
  // name in the INI file or a key or vector that is not hexadecimal of the right length. A missing
  // INI file is fine. Error messages name the setting and where it came from, never its value.
  static Settings load(const QString& iniPath, const QHash<QString, QString>& environment);
  // Defaults only.
  static Settings defaults();
  // The INI file that the given environment points at (the file may not exist).
  static QString iniPath(const QHash<QString, QString>& environment);

  // Both raise SettingsError for a name that is not a setting; bytes() also for a plain-text
  // setting.
  QString text(const QString& name) const;
  QByteArray bytes(const QString& name) const;  // hexadecimal settings, decoded

  CipherPair logPair() const { return pair("log"); }
  CipherPair dataPair() const { return pair("data"); }
  CipherPair setupRequestPair() const { return pair("setup.request"); }
  CipherPair setupAnswerPair() const { return pair("setup.answer"); }
  CipherPair accountRequestPair() const { return pair("account.request"); }
  CipherPair moviePair() const { return pair("movie"); }

 private:
  CipherPair pair(const QString& prefix) const;  // <prefix>.key and <prefix>.vector
  void readIniFile(const QString& path);
  void readEnvironment(const QHash<QString, QString>& environment);
  // Replaces one value after checking it; `origin` says where it came from for error messages.
  void assign(const QString& name, const QString& value, const QString& origin);
  QHash<QString, QString> values_;
};

}  // namespace vintra

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "storage/cipher_pair.h"

namespace vintra {

// Every built-in key, vector, host and label of the system, with compiled-in defaults. Each can be
// overridden, first by an INI file, then by an environment variable:
//   INI file: $VINTRA_SETTINGS, else $XDG_CONFIG_HOME/Vintra/vintra.ini (~/.config/...);
//             keys as named below, in the [General] section.
//   environment: "VINTRA_" + the name upper-cased with '.' turned into '_'
//             (log.key -> VINTRA_LOG_KEY).
// Keys and vectors are written as hexadecimal text. Secrets are never logged or printed.
class Settings {
 public:
  // The names of every setting (for "vintra-cli settings" and for validation).
  static QStringList names();

  // The process-wide settings, read once on first use.
  static const Settings& instance();

  // Reads defaults, then the INI file, then the environment. Raises Error for an unknown name in
  // the INI file or a key or vector of the wrong length.
  static Settings load(const QString& iniPath, const QHash<QString, QString>& environment);
  // Defaults only.
  static Settings defaults();

  QString text(const QString& name) const;
  QByteArray bytes(const QString& name) const;  // hexadecimal settings

  CipherPair logPair() const { return pair("log"); }
  CipherPair dataPair() const { return pair("data"); }
  CipherPair setupRequestPair() const { return pair("setup.request"); }
  CipherPair setupAnswerPair() const { return pair("setup.answer"); }
  CipherPair accountRequestPair() const { return pair("account.request"); }
  CipherPair moviePair() const { return pair("movie"); }

 private:
  CipherPair pair(const QString& prefix) const;  // <prefix>.key and <prefix>.vector
  QHash<QString, QString> values_;
};

}  // namespace vintra

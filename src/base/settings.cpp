/*
 * Builds the table of settings in layers and answers lookups from it. Defaults, INI file and
 * environment all pass through assign, which checks the name and the form and overwrites the
 * earlier layer's value. The readers can therefore rely on every known name having a value and on
 * every hexadecimal value having its exact length. A wrong name or form raises SettingsError
 * instead of being skipped.
 */
#include "base/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <algorithm>

#include "base/settings_defaults.h"

namespace vintra {

namespace {

// The pointer leads into the static table, not into the local span, so it stays valid after the
// return. Null means no such setting.
const SettingDefinition* findDefinition(const QString& name) {
  const auto definitions = settingDefinitions();
  const auto found = std::find_if(definitions.begin(), definitions.end(),
                                  [&](const SettingDefinition& d) { return name == d.name; });
  return found == definitions.end() ? nullptr : &*found;
}

const SettingDefinition& requireDefinition(const QString& name) {
  const SettingDefinition* definition = findDefinition(name);
  if (definition == nullptr) throw SettingsError(QString("Unknown setting \"%1\"").arg(name));
  return *definition;
}

// Only dots become underscores; inner capitals leave no trace. For example, game.turnTimeMaximum
// is read from VINTRA_GAME_TURNTIMEMAXIMUM.
QString environmentName(const QString& name) {
  return "VINTRA_" + name.toUpper().replace('.', '_');
}

// True for an empty text as well; assign's length check is what turns that away.
bool isHex(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

QHash<QString, QString> systemEnvironment() {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QHash<QString, QString> result;
  for (const QString& variable : environment.keys()) {
    result.insert(variable, environment.value(variable));
  }
  return result;
}

}  // namespace

QStringList Settings::names() {
  QStringList result;
  for (const SettingDefinition& definition : settingDefinitions()) {
    result.append(definition.name);
  }
  return result;
}

const Settings& Settings::instance() {
  // Concurrent first calls wait for one load. If the load throws, nothing is kept and the next
  // call loads again.
  static const Settings settings = [] {
    const QHash<QString, QString> environment = systemEnvironment();
    return load(iniPath(environment), environment);
  }();
  return settings;
}

Settings Settings::load(const QString& iniPath, const QHash<QString, QString>& environment) {
  // The order sets the precedence: each step overwrites the one before, so the environment wins
  // over the file.
  Settings settings = defaults();
  settings.readIniFile(iniPath);
  settings.readEnvironment(environment);
  return settings;
}

Settings Settings::defaults() {
  Settings settings;
  for (const SettingDefinition& definition : settingDefinitions()) {
    // The defaults go through the same check, so a table row with a key of the wrong length fails
    // here, on every load.
    settings.assign(definition.name, definition.defaultValue, "the compiled-in defaults");
  }
  return settings;
}

QString Settings::iniPath(const QHash<QString, QString>& environment) {
  const QString chosen = environment.value("VINTRA_SETTINGS");
  // A variable that is set but empty counts as not set, here and for XDG_CONFIG_HOME below.
  if (!chosen.isEmpty()) return chosen;
  QString configHome = environment.value("XDG_CONFIG_HOME");
  if (configHome.isEmpty()) configHome = QDir::homePath() + "/.config";
  return configHome + "/Vintra/vintra.ini";
}

QString Settings::text(const QString& name) const {
  // Called for its exception alone: value() would quietly return an empty text for an unknown
  // name.
  requireDefinition(name);
  return values_.value(name);
}

QByteArray Settings::bytes(const QString& name) const {
  if (requireDefinition(name).hexBytes == 0) {
    throw SettingsError(QString("Setting \"%1\" is not hexadecimal").arg(name));
  }
  // fromHex skips characters that are not hexadecimal, so it relies on assign having checked the
  // text: 32 digits give 16 bytes.
  return QByteArray::fromHex(values_.value(name).toLatin1());
}

CipherPair Settings::pair(const QString& prefix) const {
  return {bytes(prefix + ".key"), bytes(prefix + ".vector")};
}

void Settings::readIniFile(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  const QSettings ini(path, QSettings::IniFormat);
  const QString origin = QString("the settings file %1").arg(path);
  if (ini.status() != QSettings::NoError) {
    throw SettingsError(QString("Cannot read %1").arg(origin));
  }
  // QSettings puts the section before the key for sections other than [General], as in "log/key";
  // assign rejects such a name as unknown.
  for (const QString& name : ini.allKeys()) {
    const QVariant value = ini.value(name);
    // An unquoted comma makes QSettings return a string list, which toString() would turn into an
    // empty text.
    if (value.typeId() != QMetaType::QString) {
      throw SettingsError(
          QString("Setting \"%1\" in %2 is not a single text; put its value in double quotes")
              .arg(name, origin));
    }
    assign(name, value.toString(), origin);
  }
}

void Settings::readEnvironment(const QHash<QString, QString>& environment) {
  // Goes through the known settings rather than the variables, so an unrelated or misspelt VINTRA_
  // variable is ignored, unlike an unknown name in the file.
  for (const SettingDefinition& definition : settingDefinitions()) {
    const QString variable = environmentName(definition.name);
    const auto found = environment.constFind(variable);
    if (found != environment.cend()) {
      assign(definition.name, *found, QString("the environment variable %1").arg(variable));
    }
  }
}

void Settings::assign(const QString& name, const QString& value, const QString& origin) {
  const SettingDefinition* definition = findDefinition(name);
  if (definition == nullptr) {
    throw SettingsError(QString("Unknown setting \"%1\" in %2").arg(name, origin));
  }
  // Two digits for each byte: hexBytes 16 asks for exactly 32 digits. For plain text it is 0, and
  // any value passes, an empty one included.
  const int digits = definition->hexBytes * 2;
  if (digits > 0 && (value.size() != digits || !isHex(value))) {
    throw SettingsError(QString("Setting \"%1\" from %2 must be %3 hexadecimal digits (%4 bytes)")
                            .arg(name, origin)
                            .arg(digits)
                            .arg(definition->hexBytes));
  }
  values_.insert(name, value);
}

}  // namespace vintra

/*
 * Checks how settings are put together from built-in defaults, an INI file and environment
 * variables, each layer overriding the one before. The environment is passed to load as a hash, so
 * the tests hand in their own values instead of changing the process. The fixture supplies one INI
 * path in a temporary folder; writeIni creates the file there, and a test that skips it loads from
 * a missing file. Refusals arrive as Error, and loadError turns them into a message to search.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "base/error.h"

namespace vintra {
namespace {

using Environment = QHash<QString, QString>;

// Two distinct 16-byte values as 32 hex digits each, so a check can tell which source supplied a
// key.
const QString kKeyA = "00112233445566778899aabbccddeeff";
const QString kKeyB = "ffeeddccbbaa99887766554433221100";

class SettingsTest : public ::testing::Test {
 protected:
  // Writes the INI file and returns its path.
  QString writeIni(const QByteArray& content) {
    // The file is flushed and closed when this local goes out of scope, so the content is on disk
    // before the caller loads the returned path.
    QFile file(iniPath_);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return iniPath_;
  }

  QTemporaryDir folder_;
  // Initialised from folder_, so it must stay declared after it.
  QString iniPath_ = folder_.filePath("vintra.ini");
};

// Loads and returns the message of the Error raised; fails the test when none is raised.
QString loadError(const QString& iniPath, const Environment& environment) {
  try {
    Settings::load(iniPath, environment);
  } catch (const Error& error) {
    return error.message();
  }
  ADD_FAILURE() << "no error raised";
  return {};
}

TEST_F(SettingsTest, DefaultPairsHaveTheirCipherLengths) {
  const Settings settings = Settings::defaults();
  struct Expected {
    const char* name;
    CipherPair pair;
    int keyBytes;
  };
  for (const auto& [name, pair, keyBytes] :
       {Expected{"log", settings.logPair(), 16}, Expected{"data", settings.dataPair(), 16},
        Expected{"setup.request", settings.setupRequestPair(), 16},
        Expected{"setup.answer", settings.setupAnswerPair(), 16},
        Expected{"account.request", settings.accountRequestPair(), 16},
        Expected{"movie", settings.moviePair(), 32}}) {
    // These are sizes of decoded bytes: a 16-byte key is written as 32 hex digits in a setting,
    // the 32-byte movie key as 64.
    EXPECT_EQ(pair.key.size(), keyBytes) << name;
    EXPECT_EQ(pair.vector.size(), 16) << name;
  }
}

TEST_F(SettingsTest, EveryKeyAndVectorIsDistinct) {
  const Settings settings = Settings::defaults();
  QSet<QByteArray> seen;
  for (const CipherPair& pair :
       {settings.logPair(), settings.dataPair(), settings.setupRequestPair(),
        settings.setupAnswerPair(), settings.accountRequestPair(), settings.moviePair()}) {
    seen.insert(pair.key);
    seen.insert(pair.vector);
  }
  // Six pairs give six keys and six vectors. A value used twice is held once in the set and would
  // leave fewer than 12.
  EXPECT_EQ(seen.size(), 12);
}

TEST_F(SettingsTest, DefaultTextsHaveTheirFixedForms) {
  const Settings settings = Settings::defaults();
  EXPECT_EQ(settings.text("service.providerLabel").size(), 4);
  EXPECT_EQ(settings.text("service.addLabel").size(), 11);
  EXPECT_EQ(settings.text("service.removeLabel").size(), 14);
  EXPECT_TRUE(settings.text("service.baseUrl").startsWith("https://"));
  EXPECT_TRUE(settings.text("service.pinnedSha256").isEmpty());
  EXPECT_EQ(settings.text("http.userAgent"),
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/107.0.0.0 Safari/537.36 Edg/107.0.1418.28 VoreZaziri/2.0");
}

TEST_F(SettingsTest, MissingIniFileLeavesTheDefaults) {
  // Nothing has written this file, and load takes its absence as having no overrides, not as an
  // error.
  const Settings settings = Settings::load(iniPath_, {});
  for (const QString& name : Settings::names()) {
    EXPECT_EQ(settings.text(name), Settings::defaults().text(name)) << name.toStdString();
  }
}

TEST_F(SettingsTest, IniOverridesDefaultsAndEnvironmentOverridesIni) {
  // The quotes keep the comma and the semicolon inside one value; without them the comma would
  // make a list, which load refuses.
  writeIni(
      "[General]\n"
      "log.key=" +
      kKeyA.toLatin1() +
      "\n"
      "data.key=" +
      kKeyA.toLatin1() +
      "\n"
      "http.userAgent=\"Agent/1.0 (X11; Linux, x86_64)\"\n");
  // log.key is in both sources and the environment wins; data.key is in the file alone and keeps
  // kKeyA. A variable's name is VINTRA_ plus the setting's name in upper case with dots as
  // underscores, so service.baseUrl becomes VINTRA_SERVICE_BASEURL.
  const Settings settings =
      Settings::load(iniPath_, {{"VINTRA_LOG_KEY", kKeyB.toUpper()},
                                {"VINTRA_SETUP_REQUEST_VECTOR", kKeyB},
                                {"VINTRA_SERVICE_BASEURL", "https://127.0.0.1:9999"}});

  // The environment gave this key in upper-case hex, which decodes to the same bytes as the
  // lower-case constant.
  EXPECT_EQ(settings.logPair().key, QByteArray::fromHex(kKeyB.toLatin1()));
  EXPECT_EQ(settings.dataPair().key, QByteArray::fromHex(kKeyA.toLatin1()));
  EXPECT_EQ(settings.setupRequestPair().vector, QByteArray::fromHex(kKeyB.toLatin1()));
  EXPECT_EQ(settings.text("http.userAgent"), "Agent/1.0 (X11; Linux, x86_64)");
  EXPECT_EQ(settings.text("service.baseUrl"), "https://127.0.0.1:9999");
  // A key can be overridden without its vector: no source set this one, so it stays at the
  // default.
  EXPECT_EQ(settings.dataPair().vector, Settings::defaults().dataPair().vector);
}

// A bad key, from either source, is refused with a message that names the setting and its
// source but never repeats the value.
struct BadKeyCase {
  // Becomes the last part of the generated test's name, so it must be unique and made of letters
  // and digits.
  const char* name;
  const char* value;
};

class BadKeyTest : public SettingsTest, public ::testing::WithParamInterface<BadKeyCase> {};

TEST_P(BadKeyTest, IsRefusedWithoutRevealingTheValue) {
  const QString value = GetParam().value;
  const QString fromIni =
      loadError(writeIni("[General]\nmovie.key=" + value.toLatin1() + "\n"), {});
  EXPECT_TRUE(fromIni.contains("movie.key")) << fromIni.toStdString();
  EXPECT_TRUE(fromIni.contains(iniPath_)) << fromIni.toStdString();

  // No INI path is given, so the bad value can come from the environment alone.
  const QString fromEnvironment = loadError({}, {{"VINTRA_MOVIE_KEY", value}});
  EXPECT_TRUE(fromEnvironment.contains("movie.key")) << fromEnvironment.toStdString();
  EXPECT_TRUE(fromEnvironment.contains("VINTRA_MOVIE_KEY")) << fromEnvironment.toStdString();

  for (const QString& message : {fromIni, fromEnvironment}) {
    // Every text contains the empty text, so the Empty case has to be exempted.
    EXPECT_TRUE(value.isEmpty() || !message.contains(value)) << message.toStdString();
  }
}

// A movie key needs 64 hex digits. TooShort has 32 and TooLong 66, while NotHex has the right
// length but ends in g, so a check of the length alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Values, BadKeyTest,
    ::testing::Values(
        BadKeyCase{"TooShort", "0123456789abcdef0123456789abcdef"},
        BadKeyCase{"TooLong",
                   "0123456789abcdef0123456789abcdef0123456789abcdef0123"
                   "456789abcdef00"},
        BadKeyCase{"NotHex", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeg"},
        BadKeyCase{"Spaced", "0123456789abcdef 0123456789abcdef0123456789abcdef0123456789abcd"},
        BadKeyCase{"Empty", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsTest, UnknownIniKeysAreRefusedByNameAndFile) {
  // A key inside an INI group is named with a slash, so baseUrl under [service] is read as
  // service/baseUrl. That is not the dotted name service.baseUrl, hence the refusal.
  for (const QByteArray& content :
       {QByteArray("[General]\nlog.keys=00\n"), QByteArray("[service]\nbaseUrl=https://x\n")}) {
    const QString message = loadError(writeIni(content), {});
    EXPECT_TRUE(message.contains("log.keys") || message.contains("service/baseUrl"))
        << message.toStdString();
    EXPECT_TRUE(message.contains(iniPath_)) << message.toStdString();
  }
}

TEST_F(SettingsTest, UnquotedListInIniIsRefused) {
  const QString message = loadError(writeIni("[General]\nhttp.userAgent=a, b\n"), {});
  EXPECT_TRUE(message.contains("http.userAgent")) << message.toStdString();
}

TEST_F(SettingsTest, UnknownNamesAndPlainTextAsBytesAreRefused) {
  const Settings settings = Settings::defaults();
  EXPECT_THROW(settings.text("log.keys"), Error);
  EXPECT_THROW(settings.bytes("log.keys"), Error);
  // This name is known, but its value is plain text and not hex, so bytes refuses it where text
  // would answer.
  EXPECT_THROW(settings.bytes("service.baseUrl"), Error);
}

TEST(SettingsIniPathTest, ExplicitPathThenXdgConfigHomeThenHome) {
  EXPECT_EQ(Settings::iniPath({{"VINTRA_SETTINGS", "/a/b.ini"}, {"XDG_CONFIG_HOME", "/c"}}),
            "/a/b.ini");
  EXPECT_EQ(Settings::iniPath({{"XDG_CONFIG_HOME", "/c"}}), "/c/Vintra/vintra.ini");
  EXPECT_EQ(Settings::iniPath({}), QDir::homePath() + "/.config/Vintra/vintra.ini");
}

}  // namespace
}  // namespace vintra

/*
 * Checks that ResourcePath turns a name into a path below a given folder, or gives no path. Each
 * test runs a table of names against one shared folder: two tests expect a path and three expect a
 * refusal. Only the first compares the resulting path; the others look just at whether there is
 * one.
 */
#include "storage/resource_path.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vintra {
namespace {

const QString kFolder = QStringLiteral("/home/player/.local/share/Vintra");

// One leading backslash is dropped and both separators come out as one slash, so \a\b.bin gives
// a/b.bin below the folder. Dots are special only as a whole segment, so ..a stays.
TEST(ResourcePathTest, NamesInsideTheFolderGiveOnePathWhateverTheSeparators) {
  struct Case {
    const char* name;
    const char* expected;  // relative to the folder
  };
  const Case cases[] = {
      {"proxyv2.bin", "proxyv2.bin"},
      {"\\proxyv2.bin", "proxyv2.bin"},
      {"a/b.bin", "a/b.bin"},
      {"\\a\\b.bin", "a/b.bin"},
      {"a\\b.bin", "a/b.bin"},
      {"a//b.bin", "a/b.bin"},
      {"a/./b.bin", "a/b.bin"},
      {"a/b.bin/", "a/b.bin"},
      {"..a/b..bin", "..a/b..bin"},
      {"name with spaces.swf", "name with spaces.swf"},
      {"thư mục/tệp.bin", "thư mục/tệp.bin"},
      // Qt reads a name starting with ":" as a resource path; here it is a file like any other.
      {":colon.bin", ":colon.bin"},
      {"a/:b.bin", "a/:b.bin"},
      {":\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff.",
       ":\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff."},
  };
  for (const Case& c : cases) {
    const std::optional<QString> path = ResourcePath(kFolder, QString::fromUtf8(c.name));
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(path.has_value()) << c.name;
    EXPECT_EQ(*path, kFolder + u'/' + QString::fromUtf8(c.expected)) << c.name;
  }
}

// A ".." segment is refused even where the result would stay inside: a\..\b would come to b.
// Dropping a leading backslash must not expose an absolute path either, so \/etc/passwd and \C:\x
// fail too.
TEST(ResourcePathTest, NamesLeavingOrNamingTheFolderAreRefused) {
  for (const char* name : {"",
                           "\\",
                           "/",
                           ".",
                           "\\.",
                           "a/..",
                           "..",
                           "..\\..\\x",
                           "../x",
                           "a/../../x",
                           "a\\..\\b",
                           "\\..\\x",
                           "/etc/passwd",
                           "//server/share/x",
                           "\\\\server\\share\\x",
                           "\\/etc/passwd",
                           "C:\\x",
                           "C:x",
                           "c:/x",
                           "\\C:\\x"}) {
    EXPECT_FALSE(ResourcePath(kFolder, QString::fromUtf8(name)).has_value()) << name;
  }
}

// A folder is refused both by its bare name and with something below it, as with Configs and
// Configs/616263.vt.
TEST(ResourcePathTest, NamesLandingOnVintrasOwnFilesAreRefusedWhateverTheirCaseOrSeparators) {
  for (const char* name :
       {"Data.vt", "data.VT", "\\Data.vt", "./Data.vt", "Data_Backup_221018.vt", "Configs",
        "Configs/616263.vt", "\\configs\\616263.vt", "CONFIGS//x", "EBWebView/Default/Cookies",
        "\\ebwebview\\x", "cache", "Cache/index", "machine-id",
        "QtWebEngine/Default/user_prefs.json", "\\qtwebengine\\x", "Device-Secret",
        "logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt", "LOGS-x.TXT"}) {
    EXPECT_FALSE(ResourcePath(kFolder, QString::fromUtf8(name)).has_value()) << name;
  }
}

TEST(ResourcePathTest, NamesWithControlCharactersAreRefused) {
  using namespace std::string_view_literals;
  // The sv literals carry their length, so what follows \0 still belongs to the name; a plain C
  // string would end there. One literal is split because b is a hex digit and would join the \x01
  // escape.
  for (const std::string_view name : {"Data.vt\0x"sv, "Configs\0x"sv, "game/a\0.bin"sv,
                                      "a\x01"
                                      "b.bin"sv,
                                      "a\tb.bin"sv, "a\x7f.bin"sv, "a\u0085b.bin"sv}) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    EXPECT_FALSE(ResourcePath(kFolder, text).has_value()) << text.toStdString();
  }
}

// Only the first segment counts, and as a whole: a/Data.vt and Data.vt.bak both pass. A log name
// needs the dash and the .txt ending, so logs.txt and logs-1.txt.bin pass.
TEST(ResourcePathTest, NamesThatOnlyResembleVintrasOwnFilesAreKept) {
  for (const char* name :
       {"Data.vt.bak", "a/Data.vt", "game/Configs/x.bin", "EBWebView2/x", "cache.bin", "logs.txt",
        "logs-1.txt.bin", "a/logs-1.txt", "machine-id.swf"}) {
    EXPECT_TRUE(ResourcePath(kFolder, QString::fromUtf8(name)).has_value()) << name;
  }
}

}  // namespace
}  // namespace vintra

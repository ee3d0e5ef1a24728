/*
 * Checks how a text of hexadecimal fields separated by | is turned into an AutoCommand, which
 * texts are refused with an Error, and which note counts as automatic.
 */
#include "automation/auto_command.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace vintra {
namespace {

QString Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

TEST(AutoCommandTest, DecodesTheFiveFieldsFromTheirUtf8Bytes) {
  // The last two fields are written out by hand: 3130 is the text 10, and the note mixes
  // upper-case digits with the lower-case ones that Hex gives.
  const QString value = Hex(QStringLiteral("Player01")) + u'|' + Hex(QStringLiteral("mật khẩu")) +
                        u'|' + Hex(QStringLiteral("1234")) + QStringLiteral("|3130|") +
                        QStringLiteral("6175746F6F7574");
  EXPECT_EQ(ParseAutoCommand(value),
            (AutoCommand{"Player01", "mật khẩu", "1234", "10", "autoout"}));
}

TEST(AutoCommandTest, EdgesOfTheFormat) {
  // The unpaired last digit of 6162636 is dropped, which leaves abc, and fields after the fifth
  // are ignored even when they are not hexadecimal.
  const struct {
    const char* value;
    AutoCommand command;
  } cases[] = {
      {"61||||", {"a", "", "", "", ""}},
      {"6162636|61|61|61|61|ignored|x", {"abc", "a", "a", "a", "a"}},
      {"4a4B|||| ", {"JK", "", "", "", ""}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ParseAutoCommand(QString::fromLatin1(test.value)), test.command) << test.value;
  }
}

TEST(AutoCommandTest, MalformedValuesRaise) {
  // Four fields are too few, and a blank inside or before the digits raises, although a lone blank
  // as the fifth field reads as empty.
  for (const char* value : {"61|62|63|64", "", "zz|||||", "61|6 2|||", "61|||| 61"}) {
    EXPECT_THROW(ParseAutoCommand(QString::fromLatin1(value)), Error) << value;
  }
}

TEST(AutoCommandTest, OnlyAutooutInAnyCaseIsAutomatic) {
  EXPECT_TRUE(IsAutomaticNote(QStringLiteral("autoout")));
  EXPECT_TRUE(IsAutomaticNote(QStringLiteral("AutoOut")));
  EXPECT_FALSE(IsAutomaticNote(QStringLiteral("auto")));
  EXPECT_FALSE(IsAutomaticNote(QStringLiteral(" autoout")));
}

}  // namespace
}  // namespace vintra

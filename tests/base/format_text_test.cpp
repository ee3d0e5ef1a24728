/*
 * Checks that %s and %d directives are filled from a list of texts or from arguments of mixed
 * types, and that directives without an argument stay as they are.
 */
#include "base/format_text.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

struct FormatCase {
  const char* format;
  QStringList arguments;
  const char* expected;
};

class FormatTextTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, FillsDirectives) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected));
}

// The number in %1:s is an index counted from zero, and a plain directive after it goes on from
// there: with a, b, c, the text %1:s then %s takes b and then c, and a is not used. %% gives one
// percent sign, and a lone % at the end is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextTest,
    testing::Values(FormatCase{"Err03: %s: %s", {"Error", "boom"}, "Err03: Error: boom"},
                    FormatCase{"count %d of %d", {"3", "7"}, "count 3 of 7"},
                    FormatCase{"Conversion from %0:s to %1:s is not supported",
                               {"object", "text"},
                               "Conversion from object to text is not supported"},
                    FormatCase{"%1:s then %s", {"a", "b", "c"}, "b then c"},
                    FormatCase{"100%% of %s", {"x"}, "100% of x"},
                    FormatCase{"missing %s and %s", {"one"}, "missing one and %s"},
                    FormatCase{"trailing %", {}, "trailing %"},
                    FormatCase{"Tiếng Việt: %s", {"đăng nhập"}, "Tiếng Việt: đăng nhập"}));

// The arguments are passed directly here, without a QStringList, and a number may fill %s as well
// as %d.
TEST(FormatTextTest, TakesNumbersAndTextsOfAnyKind) {
  EXPECT_EQ(FormatText(QStringLiteral("[%s] %d %s"), std::string("tag"), 42, "end"),
            QStringLiteral("[tag] 42 end"));
}

}  // namespace
}  // namespace vintra

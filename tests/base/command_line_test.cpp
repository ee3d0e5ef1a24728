/*
 * Checks how the raw command line is joined from its arguments and how switches are then searched
 * for in that one text. Both lookups read the text last given to SetRawCommandLine, which is
 * shared by the whole process, so the fixture restores it after each test. The parameterised tests
 * hand over a complete line as a single argument, which keeps its quotes and blanks exactly as
 * written.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

// Each test sets its own command line and puts back the one the test program started with.
class CommandLineTest : public testing::Test {
 protected:
  // The saved text is already joined; given back as the only argument, it gains no further blanks.
  ~CommandLineTest() override { SetRawCommandLine({saved_}); }

 private:
  QString saved_ = RawCommandLine();
};

TEST_F(CommandLineTest, JoinsArgumentsWithSingleBlanksAsReceived) {
  // The empty argument still gets its own separating blank, hence the two blanks before x in the
  // result.
  SetRawCommandLine({"/opt/vintra/vintra", "-auto=\"a b\"", "", "x"});
  EXPECT_EQ(RawCommandLine(), QStringLiteral("/opt/vintra/vintra -auto=\"a b\"  x"));
}

struct SwitchCase {
  const char* commandLine;
  bool hasDebug;
};

class HasCmdSwitchTest : public CommandLineTest, public testing::WithParamInterface<SwitchCase> {};

// The separator must follow the name directly, but a value after it is not needed: -sdebug= counts
// and a bare -sdebug does not.
TEST_P(HasCmdSwitchTest, FindsNameAndSeparatorCaseSensitively) {
  SetRawCommandLine({QString::fromUtf8(GetParam().commandLine)});
  EXPECT_EQ(HasCmdSwitch(QStringLiteral("-sdebug"), QStringLiteral("=")), GetParam().hasDebug);
}

INSTANTIATE_TEST_SUITE_P(Cases, HasCmdSwitchTest,
                         testing::Values(SwitchCase{"/opt/vintra/vintra -sdebug=1", true},
                                         SwitchCase{"/opt/vintra/vintra -sdebug=", true},
                                         SwitchCase{"/opt/vintra/vintra -local= -sdebug=1", true},
                                         SwitchCase{"/opt/vintra/vintra -sdebug", false},
                                         SwitchCase{"/opt/vintra/vintra -SDEBUG=1", false},
                                         SwitchCase{"/opt/vintra/vintra", false},
                                         SwitchCase{"", false}));

struct ValueCase {
  const char* commandLine;
  const char* value;
};

class GetCmdSwitchValueTest : public CommandLineTest,
                              public testing::WithParamInterface<ValueCase> {};

TEST_P(GetCmdSwitchValueTest, ReadsTextAfterFirstOccurrenceOfName) {
  SetRawCommandLine({QString::fromUtf8(GetParam().commandLine)});
  EXPECT_EQ(GetCmdSwitchValue(QStringLiteral("-auto"), QStringLiteral("="), QLatin1Char('"')),
            QString::fromUtf8(GetParam().value));
}

// A quoted value runs to the closing quote and is empty when that quote is absent; an unquoted one
// ends at the next blank or at the end of the line. The character after the name is skipped
// without being compared with the separator: in /opt/-auto/vintra the slash is passed over and the
// value starts at vintra.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetCmdSwitchValueTest,
    testing::Values(ValueCase{"vintra -auto=\"a b c\"", "a b c"},
                    ValueCase{"vintra -auto=\"a b c\" -sdebug=1", "a b c"},
                    ValueCase{"vintra -auto=\"tự động\"", "tự động"},
                    ValueCase{"vintra -auto=\"\"", ""}, ValueCase{"vintra -auto=\"a b c", ""},
                    ValueCase{"vintra -auto=abc -sdebug=1", "abc"},
                    ValueCase{"vintra -auto=abc", "abc"}, ValueCase{"vintra -auto=", ""},
                    ValueCase{"vintra -auto=\"first\" -auto=\"second\"", "first"},
                    // The name inside the program's folder counts as the first occurrence, so the
                    // value is read from there and not from the switch.
                    ValueCase{"/opt/-auto/vintra -auto=\"x\"", "vintra"},
                    ValueCase{"/opt/-auto-\"x y\"/vintra -auto=\"z\"", "x y"},
                    ValueCase{"vintra -sdebug=1", ""}, ValueCase{"", ""}));

}  // namespace
}  // namespace vintra

/*
 * Checks the reading, stepping and writing of numbers that a user types. Reading accepts a point
 * or a comma as the decimal mark whatever the locale, stepping starts from the typed text and
 * keeps to a range, and writing uses the locale's mark. The three have to agree, since written
 * text is read again.
 */
#include "base/entered_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vintra {
namespace {

TEST(EnteredNumberTest, EitherDecimalMarkIsReadAndGroupSeparatorsAreRefused) {
  // A single mark is a decimal mark even before three digits, so 1.700 is 1.7 and not 1700. A
  // second mark or an inner blank gives no number, while blanks around the number are dropped.
  // Exponents, hexadecimal, inf and nan are refused too.
  const struct {
    const char* typed;
    std::optional<double> read;
  } cases[] = {
      {"2.5", 2.5},    {"2,5", 2.5},    {"1.7", 1.7},      {"1.700", 1.7}, {" 50 ", 50},
      {"-2,5", -2.5},  {"+3", 3},       {"0.4", 0.4},      {",5", 0.5},    {"7.", 7},
      {"1.000,5", {}}, {"1,000.5", {}}, {"1.000.000", {}}, {"1 700", {}},  {"1\u00a0700", {}},
      {"", {}},        {"abc", {}},     {"1e3", {}},       {"--1", {}},    {".", {}},
      {"0x10", {}},    {"inf", {}},     {"nan", {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ReadEnteredNumber(QString::fromUtf8(test.typed)), test.read) << test.typed;
  }
}

// The speed box's range and step: 0.4 to 10 by 0.1.
TEST(EnteredNumberTest, AnArrowKeyMovesTheTypedNumberOneStepWithinTheRange) {
  // The step is taken first and the result then held in the range: 9.95 + 0.1 = 10.05 gives 10,
  // and 50 - 0.1 = 49.9 gives 10 as well. Text that is not a number gives the lower limit in
  // either direction.
  const struct {
    const char* typed;
    StepDirection direction;
    double stepped;
  } cases[] = {
      {"2", StepDirection::Up, 2.1},      {"2,5", StepDirection::Down, 2.4},
      {"9.95", StepDirection::Up, 10},    {"10", StepDirection::Up, 10},
      {"0.45", StepDirection::Down, 0.4}, {"0.4", StepDirection::Down, 0.4},
      {"50", StepDirection::Down, 10},    {"-3", StepDirection::Up, 0.4},
      {"", StepDirection::Up, 0.4},       {"abc", StepDirection::Down, 0.4},
  };
  for (const auto& test : cases) {
    const std::optional<double> stepped =
        StepEnteredNumber(QString::fromUtf8(test.typed), test.direction, 0.1, 0.4, 10);
    ASSERT_TRUE(stepped) << test.typed;
    EXPECT_DOUBLE_EQ(*stepped, test.stepped) << test.typed;
  }
  // A step that is zero, negative or not a number gives no result at all, even for readable text.
  for (const double step : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(StepEnteredNumber(QStringLiteral("2"), StepDirection::Up, step, 0.4, 10),
              std::nullopt);
  }
}

TEST(EnteredNumberTest, ANumberIsWrittenAsItIsReadBack) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  // Group separators must be left out: a German 1.700 would be read back as 1.7. The sum 0.1 + 0.2
  // is not exactly 0.3 as a double, so the text is rounded, and the read number is compared with a
  // tolerance.
  const struct {
    double number;
    const QLocale& locale;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, english, "0.3"}, {2.5, german, "2,5"}, {1700, english, "1700"},
      {1700, german, "1700"},      {10, english, "10"},  {-0.0, english, "0"},
      {-2.25, english, "-2.25"},   {0.4, german, "0,4"},
  };
  for (const auto& test : cases) {
    const QString text = EnteredNumberText(test.number, test.locale);
    EXPECT_EQ(text, QString::fromLatin1(test.text));
    const std::optional<double> read = ReadEnteredNumber(text);
    ASSERT_TRUE(read) << test.text;
    EXPECT_NEAR(*read, test.number, 1e-9) << test.text;
  }
}

}  // namespace
}  // namespace vintra

#include "base/entered_number.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(EnteredNumberTest, EitherDecimalMarkIsReadAndGroupSeparatorsAreRefused) {
  const struct {
    const char* typed;
    std::optional<double> read;
  } cases[] = {
      {"2.5", 2.5},          {"2,5", 2.5},          {"1.7", 1.7},         {"1.700", 1.7},
      {" 50 ", 50},          {"-2,5", -2.5},        {"+3", 3},            {"0.4", 0.4},
      {",5", 0.5},           {"7.", 7},             {"1.000,5", {}},      {"1,000.5", {}},
      {"1.000.000", {}},     {"1 700", {}},         {"1\u00a0700", {}},   {"", {}},
      {"abc", {}},           {"1e3", {}},           {"--1", {}},          {".", {}},
      {"0x10", {}},          {"inf", {}},           {"nan", {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ReadEnteredNumber(QString::fromUtf8(test.typed)), test.read) << test.typed;
  }
}

}  // namespace
}  // namespace vintra

/*
 * Checks the script calls built for a page, above all that a value cannot end its string literal
 * early.
 */
#include "automation/clone_page_scripts.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(ClonePageScriptsTest, ValuesArePlacedAsAsciiStringLiterals) {
  const struct {
    QString script;
    const char* expected;
  } cases[] = {
      {AutoResultScript("clone01", "12", true), R"(logResult("clone01", "12", true);)"},
      {AutoResultScript("clone_một", "", false), R"(logResult("clone_m\u1ED9t", "", false);)"},
      {AutoResultScript(R"(a"); alert(1); //)", "%1", true),
       R"(logResult("a\"); alert(1); \/\/", "%1", true);)"},
      {AutoProgressScript("clone01", "12", 3), R"(autoProgress("clone01", "12", 3);)"},
      {AutoMessageScript("Đang chạy\r\n"), R"(autoMessage("\u0110ang ch\u1EA1y\r\n");)"},
      {AutoFinishedScript(), "autoFinished();"},
  };
  for (const auto& test : cases) EXPECT_EQ(test.script, QString::fromUtf8(test.expected));
}

}  // namespace
}  // namespace vintra

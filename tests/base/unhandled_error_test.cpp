/*
 * Checks how a stored exception is turned into a type name and a message, and that
 * LogUnhandledError joins both with the given place into one log entry.
 */
#include "base/unhandled_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/error.h"
#include "support/fake_os_services.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

TEST(UnhandledErrorTest, NamesEachKindOfException) {
  // FileError is named without its namespace, while std::out_of_range keeps its prefix. A thrown
  // int is no std::exception and has no message to give, so it gets the general name and an empty
  // text.
  const struct {
    std::exception_ptr error;
    QString typeName;
    QString message;
  } cases[] = {
      {std::make_exception_ptr(FileError("cannot write")), "FileError", "cannot write"},
      {std::make_exception_ptr(std::out_of_range("index 9")), "std::out_of_range", "index 9"},
      {std::make_exception_ptr(42), "UnknownException", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExceptionTypeName(c.error), c.typeName);
    EXPECT_EQ(ExceptionMessage(c.error), c.message);
  }
}

TEST(UnhandledErrorTest, WritesTheUnhandledErrorEntry) {
  ScopedOsServices os;
  LogUnhandledError("vintra::TToolMain", std::make_exception_ptr(FileError("disk full")));
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "Unhandled Error in vintra::TToolMain: FileError: disk full, trace: ");
}

}  // namespace
}  // namespace vintra

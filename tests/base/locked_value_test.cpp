/*
 * Checks a value shared between threads through Get, Set and With. Get hands out a copy, Set
 * replaces the whole value, and With runs a step on the value itself and returns the step's
 * result. The last test runs these from several threads at once to show that no access sees or
 * loses part of another.
 */
#include "base/locked_value.h"

#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vintra {
namespace {

TEST(LockedValueTest, ReadsAreCopiesAndStepsSeeTheValueInPlace) {
  LockedValue<QString> value(QStringLiteral("first"));
  const QString read = value.Get();
  value.Set(QStringLiteral("second"));
  EXPECT_EQ(read, QStringLiteral("first"));
  EXPECT_EQ(value.Get(), QStringLiteral("second"));

  // The step changes the stored text to second!, whose length of 7 comes back through With.
  const qsizetype length = value.With([](QString& text) {
    text.append(QStringLiteral("!"));
    return text.size();
  });
  EXPECT_EQ(length, 7);
  // On a const LockedValue the step gets a const reference, so it can read but not change the
  // value.
  const LockedValue<QString>& readOnly = value;
  EXPECT_TRUE(readOnly.With([](const QString& text) { return text.endsWith(u'!'); }));
}

TEST(LockedValueTest, StartsFromTheTypesOwnValue) {
  EXPECT_EQ(LockedValue<int>().Get(), 0);
  EXPECT_TRUE(LockedValue<QString>().Get().isEmpty());
}

// Two halves that every write keeps equal: a reader that ever saw them differ would have read
// in the middle of a write. Standard strings, so that a thread sanitizer sees every access.
struct Halves {
  std::string left;
  std::string right;
};

TEST(LockedValueTest, ConcurrentWritersAndReadersNeverMeetHalfWay) {
  constexpr int kWriters = 4;
  constexpr int kWrites = 2000;
  LockedValue<Halves> halves;
  LockedValue<int> count;
  std::atomic<bool> writing{true};
  std::atomic<int> torn{0};

  std::vector<std::thread> readers;
  for (int reader = 0; reader < 2; ++reader) {
    readers.emplace_back([&] {
      while (writing) {
        const Halves seen = halves.Get();
        // Both halves come from one Get, so a difference means that the copy was taken during a
        // write.
        if (seen.left != seen.right) ++torn;
      }
    });
  }
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([&, writer] {
      for (int write = 0; write < kWrites; ++write) {
        // The text is different for every write, such as 2:17, so halves from two writes cannot
        // look equal by chance.
        const std::string text = std::to_string(writer) + ':' + std::to_string(write);
        // Alternating between Set and With puts both ways of writing under the same check.
        if (write % 2 == 0) {
          halves.Set({text, text});
        } else {
          halves.With([&text](Halves& value) {
            value.left = text;
            value.right = text;
          });
        }
        // Reading and adding happen in one step. Done as a Get followed by a Set, increments from
        // two threads could overwrite each other and the total would fall short of 4 * 2000 =
        // 8000.
        count.With([](int& value) { ++value; });
      }
    });
  }
  // The readers loop until writing is false, so it is cleared after the writers are joined and
  // before the readers are; joining the readers first would wait forever.
  for (std::thread& writer : writers) writer.join();
  writing = false;
  for (std::thread& reader : readers) reader.join();

  EXPECT_EQ(torn, 0);
  EXPECT_EQ(count.Get(), kWriters * kWrites);
}

}  // namespace
}  // namespace vintra

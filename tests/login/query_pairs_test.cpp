#include "login/query_pairs.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

struct SplitCase {
  const char* address;
  QList<QueryPair> pairs;
};

TEST(QueryPairsTest, SplitsTheQueryAtAmpersandsOnly) {
  const SplitCase cases[] = {
      {"https://id.example/login-game?mess=succ&uid=7", {{"mess", "succ"}, {"uid", "7"}}},
      {"https://id.example/login-game", {}},
      {"https://id.example/login-game?", {}},
      {"https://id.example/a?err=", {{"err", ""}}},
      // A piece without "=" names no parameter.
      {"https://id.example/a?err&mess=succ", {{"mess", "succ"}}},
      // ";" is no separator, and only the first "=" splits.
      {"https://id.example/a?err=1;mess=succ", {{"err", "1;mess=succ"}}},
      {"https://id.example/a?next=x=y&&k=v", {{"next", "x=y"}, {"k", "v"}}},
      // Nothing is decoded.
      {"https://id.example/a?u=a%26b+c", {{"u", "a%26b+c"}}},
      // The query ends at the fragment; a second "?" belongs to a value.
      {"https://id.example/a?key=K1#key=K2&x=1", {{"key", "K1"}}},
      {"https://id.example/a?x=1?key=2", {{"x", "1?key=2"}}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitQueryPairs(QString::fromLatin1(c.address)), c.pairs) << c.address;
  }
}

TEST(QueryPairsTest, ValueIsTheFirstOfExactlyThatName) {
  const QList<QueryPair> pairs = SplitQueryPairs("https://h/a?Err=1&err=2&err=3&e=");
  EXPECT_EQ(QueryValue(pairs, "err"), QString("2"));
  EXPECT_EQ(QueryValue(pairs, "Err"), QString("1"));
  EXPECT_EQ(QueryValue(pairs, "e"), QString(""));
  EXPECT_FALSE(QueryValue(pairs, "ERR").has_value());
  EXPECT_FALSE(QueryValue(pairs, "mess").has_value());
}

}  // namespace
}  // namespace vintra

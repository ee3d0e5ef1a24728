/*
 * Checks BytesToHex and HexToBytes against fixed values and against each other: output is upper
 * case, input may be in either case, and a pair that is not hexadecimal raises CryptoError.
 */
#include "codec/hex.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace vintra {
namespace {

TEST(HexTest, ConvertsBothWays) {
  EXPECT_EQ(BytesToHex("abc"), "616263");
  EXPECT_EQ(HexToBytes("616263"), QByteArray("abc"));
  EXPECT_EQ(BytesToHex(QByteArray::fromHex("000fa5ff")), "000FA5FF");
  EXPECT_EQ(BytesToHex({}), "");
  EXPECT_EQ(HexToBytes(""), QByteArray());
}

TEST(HexTest, ReadsDigitsOfEitherCase) {
  EXPECT_EQ(HexToBytes("aBcD"), QByteArray::fromHex("abcd"));
  EXPECT_EQ(HexToBytes("FfeE09"), QByteArray::fromHex("ffee09"));
}

// Only the unpaired character goes unchecked: "61z" gives "a" from the pair 61 and drops z,
// whereas "616z" below raises because 6z is a full pair.
TEST(HexTest, IgnoresAnOddLastCharacter) {
  EXPECT_EQ(HexToBytes("61626"), QByteArray("ab"));
  EXPECT_EQ(HexToBytes("61z"), QByteArray("a"));
  EXPECT_EQ(HexToBytes("6"), QByteArray());
}

TEST(HexTest, PairsThatAreNotHexadecimalRaise) {
  // The last two entries are digits in Unicode but not in ASCII, so a Unicode-aware digit test
  // would accept them.
  const QString damaged[] = {
      "6g", "g6", "616z", "61 62", "0x61", "6-", QString::fromUtf8("٦١"), QString::fromUtf8("６１"),
  };
  for (const QString& text : damaged) {
    EXPECT_THROW(HexToBytes(text), CryptoError) << text.toStdString();
  }
}

TEST(HexTest, EveryByteValueRoundTrips) {
  QByteArray bytes;
  for (int value = 0; value < 256; ++value) bytes.append(static_cast<char>(value));
  const QString hex = BytesToHex(bytes);
  EXPECT_EQ(hex.size(), 512);
  EXPECT_EQ(hex, hex.toUpper());
  EXPECT_EQ(HexToBytes(hex), bytes);
  EXPECT_EQ(HexToBytes(hex.toLower()), bytes);
}

}  // namespace
}  // namespace vintra

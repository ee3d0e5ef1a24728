/*
 * Checks TAES against published vectors, by round trips over the chaining and padding modes, and
 * with damaged input. Padding is watched from both sides: PaddedPlaintext pads on the way in and
 * deciphers without unpadding, while DecryptPlaintext enciphers exact bytes and lets the mode
 * under test take its padding off. Both lean on pmZeroPadding, which adds nothing to whole blocks
 * and never removes anything, so a change to that mode would upset the other padding tests too.
 * Bad keys, vectors, block lengths and pad counts are expected to raise CryptoError.
 */
#include "codec/aes.h"

#include <gtest/gtest.h>

#include <QSet>

#include "base/error.h"

namespace vintra {
namespace {

// fromHex skips characters that are not hexadecimal digits, so a mistyped constant gives fewer
// bytes rather than an error.
QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }

// Bytes with no pattern that padding or chaining could hide behind.
QByteArray SampleBytes(qsizetype length) {
  QByteArray bytes(length, Qt::Uninitialized);
  // Starts 41, 114, 187, 9: for i = 3 the sum is 260, and 260 % 251 = 9. As 251 is prime, the
  // sequence repeats only after 251 bytes, longer than the samples used here. Values stop at 250.
  for (qsizetype i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 73 + 41) % 251);
  return bytes;
}

const QByteArray kKey128 = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kVector = Hex("000102030405060708090a0b0c0d0e0f");

constexpr TChainingMode kAllChainingModes[] = {TChainingMode::cmCBC,      TChainingMode::cmCFB8bit,
                                               TChainingMode::cmCFBblock, TChainingMode::cmOFB,
                                               TChainingMode::cmCTR,      TChainingMode::cmECB};
constexpr TPaddingMode kAllPaddingModes[] = {
    TPaddingMode::pmZeroPadding, TPaddingMode::pmANSIX923, TPaddingMode::pmISO10126,
    TPaddingMode::pmISO7816,     TPaddingMode::pmPKCS7,    TPaddingMode::pmRandomPadding};

// These two modes work on whole blocks, so their output is a multiple of 16 bytes and padding
// matters. The other modes in the list give as many bytes as they take.
bool IsBlockMode(TChainingMode mode) {
  return mode == TChainingMode::cmCBC || mode == TChainingMode::cmECB;
}

// Runs a block through ECB both ways without taking any padding off, to see the padded bytes.
QByteArray PaddedPlaintext(const QByteArray& data, TPaddingMode padding) {
  // The empty vector is accepted because ECB does not use one. For 13 bytes under pmPKCS7 the
  // result is 16 bytes, the last three being 03 03 03.
  const QByteArray crypt = TAES::Encrypt(data, kKey128, 128, {}, TChainingMode::cmECB, padding);
  return TAES::Decrypt(crypt, kKey128, 128, {}, TChainingMode::cmECB, TPaddingMode::pmZeroPadding);
}

// Enciphers plaintext without padding so that Decrypt sees exactly these bytes before unpadding.
QByteArray DecryptPlaintext(const QByteArray& plain, TPaddingMode padding) {
  // The plaintext must be a multiple of 16 bytes. Otherwise pmZeroPadding would append zeros, and
  // the last byte, which several modes read as a count, would no longer be the caller's.
  const QByteArray crypt = TAES::Encrypt(plain, kKey128, 128, kVector, TChainingMode::cmCBC,
                                         TPaddingMode::pmZeroPadding);
  return TAES::Decrypt(crypt, kKey128, 128, kVector, TChainingMode::cmCBC, padding);
}

// Known answers from NIST SP 800-38A, appendix F.
struct KnownAnswer {
  const char* name;
  TChainingMode mode;
  const char* key;
  // Required in each entry, though the ECB ones do not use it.
  const char* vector;
  const char* plain;
  // Expected ciphertext, of the same length as the plaintext because no padding is added.
  const char* crypt;
};

constexpr char kNistKey128[] = "2b7e151628aed2a6abf7158809cf4f3c";
constexpr char kNistKey192[] = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
constexpr char kNistKey256[] = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
constexpr char kNistVector[] = "000102030405060708090a0b0c0d0e0f";
// Starting block for CTR. It ends in ff, so the very first increment has to carry: fe ff becomes
// ff 00. A counter that changed only its last byte would fail from the second block on.
constexpr char kNistCounter[] = "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";
// Four blocks, 64 bytes, so that chaining from one block into the next is covered and not just the
// first use of the vector.
constexpr char kNistPlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
// 18 bytes, one block and two more, which shows that the 8-bit feedback mode needs no whole
// blocks.
constexpr char kNistPlainCfb8[] = "6bc1bee22e409f96e93d7e117393172aae2d";

const KnownAnswer kKnownAnswers[] = {
    {"ECB_AES128", TChainingMode::cmECB, kNistKey128, kNistVector, kNistPlain,
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"ECB_AES192", TChainingMode::cmECB, kNistKey192, kNistVector, kNistPlain,
     "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
     "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
    {"ECB_AES256", TChainingMode::cmECB, kNistKey256, kNistVector, kNistPlain,
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
    {"CBC_AES128", TChainingMode::cmCBC, kNistKey128, kNistVector, kNistPlain,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"CBC_AES192", TChainingMode::cmCBC, kNistKey192, kNistVector, kNistPlain,
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"CBC_AES256", TChainingMode::cmCBC, kNistKey256, kNistVector, kNistPlain,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"CFB8_AES128", TChainingMode::cmCFB8bit, kNistKey128, kNistVector, kNistPlainCfb8,
     "3b79424c9c0dd436bace9e0ed4586a4f32b9"},
    {"CFB8_AES192", TChainingMode::cmCFB8bit, kNistKey192, kNistVector, kNistPlainCfb8,
     "cda2521ef0a905ca44cd057cbf0d47a0678a"},
    {"CFB8_AES256", TChainingMode::cmCFB8bit, kNistKey256, kNistVector, kNistPlainCfb8,
     "dc1f1a8520a64db55fcc8ac554844e889700"},
    {"CFB128_AES128", TChainingMode::cmCFBblock, kNistKey128, kNistVector, kNistPlain,
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
     "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {"CFB128_AES192", TChainingMode::cmCFBblock, kNistKey192, kNistVector, kNistPlain,
     "cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
     "2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff"},
    {"CFB128_AES256", TChainingMode::cmCFBblock, kNistKey256, kNistVector, kNistPlain,
     "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
     "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471"},
    {"OFB_AES128", TChainingMode::cmOFB, kNistKey128, kNistVector, kNistPlain,
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
     "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e"},
    {"OFB_AES192", TChainingMode::cmOFB, kNistKey192, kNistVector, kNistPlain,
     "cdc80d6fddf18cab34c25909c99a4174fcc28b8d4c63837c09e81700c1100401"
     "8d9a9aeac0f6596f559c6d4daf59a5f26d9f200857ca6c3e9cac524bd9acc92a"},
    {"OFB_AES256", TChainingMode::cmOFB, kNistKey256, kNistVector, kNistPlain,
     "dc7e84bfda79164b7ecd8486985d38604febdc6740d20b3ac88f6ad82a4fb08d"
     "71ab47a086e86eedf39d1c5bba97c4080126141d67f37be8538f5a8be740e484"},
    {"CTR_AES128", TChainingMode::cmCTR, kNistKey128, kNistCounter, kNistPlain,
     "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
     "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee"},
    {"CTR_AES192", TChainingMode::cmCTR, kNistKey192, kNistCounter, kNistPlain,
     "1abc932417521ca24f2b0459fe7e6e0b090339ec0aa6faefd5ccc2c6f4ce8e94"
     "1e36b26bd1ebc670d1bd1d665620abf74f78a7f6d29809585a97daec58c6b050"},
    {"CTR_AES256", TChainingMode::cmCTR, kNistKey256, kNistCounter, kNistPlain,
     "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
     "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6"},
};

class AesKnownAnswerTest : public testing::TestWithParam<KnownAnswer> {};

// The vectors are whole blocks (or a stream mode), so zero padding adds and removes nothing.
TEST_P(AesKnownAnswerTest, EnciphersAndDeciphersTheNistVectors) {
  const KnownAnswer& vector = GetParam();
  const QByteArray key = Hex(vector.key);
  // The size in bits follows from the digits: 48 digits make 24 bytes, hence 192.
  const int keySize = static_cast<int>(key.size() * 8);
  const QByteArray plain = Hex(vector.plain);
  const QByteArray crypt = Hex(vector.crypt);

  // Both sides are compared as hexadecimal so that a failure prints readable digits instead of raw
  // bytes.
  EXPECT_EQ(TAES::Encrypt(plain, key, keySize, Hex(vector.vector), vector.mode,
                          TPaddingMode::pmZeroPadding)
                .toHex(),
            crypt.toHex());
  EXPECT_EQ(TAES::Decrypt(crypt, key, keySize, Hex(vector.vector), vector.mode,
                          TPaddingMode::pmZeroPadding)
                .toHex(),
            plain.toHex());
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it has to be unique within the table.
INSTANTIATE_TEST_SUITE_P(NistSp800_38A, AesKnownAnswerTest, testing::ValuesIn(kKnownAnswers),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Every chaining mode with every padding mode and lengths around the block size.
TEST(AesRoundTripTest, EveryModeAndPaddingGivesTheDataBack) {
  const QByteArray key = SampleBytes(32);
  for (const TChainingMode mode : kAllChainingModes) {
    for (const TPaddingMode padding : kAllPaddingModes) {
      // Covers no data, a single byte, one byte either side of a block boundary, the boundary
      // itself, and a third block that is only just begun.
      for (const qsizetype length : {0, 1, 15, 16, 17, 33}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", padding "
                                        << static_cast<int>(padding) << ", length " << length);
        const QByteArray data = SampleBytes(length);
        const QByteArray crypt = TAES::Encrypt(data, key, 256, kVector, mode, padding);
        const QByteArray plain = TAES::Decrypt(crypt, key, 256, kVector, mode, padding);
        // A buffer handed over unshared is deciphered in place, to the same result.
        EXPECT_EQ(TAES::Decrypt(QByteArray(crypt.constData(), crypt.size()), key, 256, kVector,
                                mode, padding),
                  plain);

        // These two fill up to the next block boundary and add nothing on it. Length 17 gives (17
        // + 15) / 16 * 16 = 32, while 16 stays 16 and 0 stays 0.
        const bool padsWholeBlocksOnly =
            padding == TPaddingMode::pmZeroPadding || padding == TPaddingMode::pmRandomPadding;
        if (!IsBlockMode(mode)) {
          // Modes that are not block modes ignore the padding mode altogether, even for an empty
          // message.
          EXPECT_EQ(crypt.size(), length);
          EXPECT_EQ(plain, data);
        } else if (padsWholeBlocksOnly) {
          // Nothing tells these pads from data, so they stay on.
          EXPECT_EQ(crypt.size(), (length + 15) / 16 * 16);
          // The caller has to know the true length, as deciphering gives back the data followed by
          // its fill.
          EXPECT_EQ(plain.size(), crypt.size());
          EXPECT_TRUE(plain.startsWith(data));
        } else {
          // The remaining modes add at least one byte, so that there is a mark or count to read
          // later. Length 15 gives 16, but 16 gives (16 / 16 + 1) * 16 = 32, and empty data gives
          // one whole block.
          EXPECT_EQ(crypt.size(), (length / 16 + 1) * 16);
          EXPECT_EQ(plain, data);
        }
      }
    }
  }
}

TEST(AesRoundTripTest, HandedOverBuffersThatOthersShareAreLeftAlone) {
  const QByteArray data = SampleBytes(40);
  const QByteArray crypt =
      TAES::Encrypt(data, kKey128, 128, kVector, TChainingMode::cmCBC, TPaddingMode::pmPKCS7);
  // This constructor copies the bytes, so the reference shares no memory with crypt and would show
  // any change made to it.
  const QByteArray untouched(crypt.constData(), crypt.size());

  // Copying a QByteArray only shares its buffer. Deciphering in place here would overwrite crypt
  // as well, although the caller moved its own copy in.
  QByteArray sharedCopy = crypt;
  EXPECT_EQ(TAES::Decrypt(std::move(sharedCopy), kKey128, 128, kVector, TChainingMode::cmCBC,
                          TPaddingMode::pmPKCS7),
            data);
  EXPECT_EQ(crypt, untouched);

  // fromRawData copies nothing and points straight at the bytes of crypt. Such a buffer has no
  // second owner on record, so a check for sharing alone is not enough to protect it.
  QByteArray borrowed = QByteArray::fromRawData(crypt.constData(), crypt.size());
  EXPECT_EQ(TAES::Decrypt(std::move(borrowed), kKey128, 128, kVector, TChainingMode::cmCBC,
                          TPaddingMode::pmPKCS7),
            data);
  EXPECT_EQ(crypt, untouched);
}

TEST(AesRoundTripTest, Iso7816FindsItsMarkAfterDataThatHoldsTheSameByte) {
  // 20 bytes are padded to 32 with the mark 80 at index 20 and eleven zeros. A search from the
  // front would stop at index 0 and return nothing; only the last mark gives the 20 bytes back.
  const QByteArray data = QByteArray(20, '\x80');
  const QByteArray crypt =
      TAES::Encrypt(data, kKey128, 128, kVector, TChainingMode::cmCBC, TPaddingMode::pmISO7816);
  EXPECT_EQ(
      TAES::Decrypt(crypt, kKey128, 128, kVector, TChainingMode::cmCBC, TPaddingMode::pmISO7816),
      data);
}

struct PaddingCase {
  TPaddingMode padding;
  // Number of data bytes. 13 leaves room for three pad bytes, and 16 shows what a mode does when
  // the data already fills its block.
  int length;
  const char* expectedTail;  // hexadecimal
};

class AesPaddingBytesTest : public testing::TestWithParam<PaddingCase> {};

TEST_P(AesPaddingBytesTest, AddsThePadBytesOfItsMode) {
  const PaddingCase& padding = GetParam();
  const QByteArray data = SampleBytes(padding.length);
  const QByteArray padded = PaddedPlaintext(data, padding.padding);
  // Stops the test here on a mismatch, since the tail compared next means nothing unless the data
  // comes first.
  ASSERT_TRUE(padded.startsWith(data));
  // toHex gives lower-case digits, so the expected tails must be lower case. Where nothing was
  // added, mid gives an empty array.
  EXPECT_EQ(padded.mid(data.size()).toHex(), QByteArray(padding.expectedTail));
}

// The count modes end in the number of bytes added: 13 bytes get 03 at the end, a full block gets
// sixteen more ending in 10 (hexadecimal). Random bytes have no fixed expectation, so pmISO10126
// is left to the random test and pmRandomPadding appears only at 16, where it adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, AesPaddingBytesTest,
    testing::Values(PaddingCase{TPaddingMode::pmZeroPadding, 13, "000000"},
                    PaddingCase{TPaddingMode::pmZeroPadding, 16, ""},
                    PaddingCase{TPaddingMode::pmZeroPadding, 0, ""},
                    PaddingCase{TPaddingMode::pmANSIX923, 13, "000003"},
                    PaddingCase{TPaddingMode::pmANSIX923, 16, "00000000000000000000000000000010"},
                    PaddingCase{TPaddingMode::pmISO7816, 13, "800000"},
                    PaddingCase{TPaddingMode::pmISO7816, 16, "80000000000000000000000000000000"},
                    PaddingCase{TPaddingMode::pmPKCS7, 13, "030303"},
                    PaddingCase{TPaddingMode::pmPKCS7, 15, "01"},
                    PaddingCase{TPaddingMode::pmPKCS7, 16, "10101010101010101010101010101010"},
                    PaddingCase{TPaddingMode::pmRandomPadding, 16, ""}));

// Random pad bytes range over 0 to 254 and never take 255.
TEST(AesRandomPaddingTest, PadBytesAreRandomBelow255) {
  QSet<unsigned char> seen;
  // 2000 rounds, two modes and 14 bytes each make 56000 draws, about 220 for each of the 255
  // values. With evenly spread bytes, the odds of missing one are negligible, so the exact count
  // below does not make the test flaky.
  for (int round = 0; round < 2000; ++round) {
    for (const TPaddingMode padding : {TPaddingMode::pmISO10126, TPaddingMode::pmRandomPadding}) {
      const QByteArray padded = PaddedPlaintext("x", padding);
      ASSERT_EQ(padded.size(), 16);
      // One data byte leaves 15 to fill, and this mode stores that count, 0f, in the last byte.
      if (padding == TPaddingMode::pmISO10126) {
        ASSERT_EQ(padded.back(), '\x0f');
      }
      // Leaves out index 0, the data byte, and index 15, which holds a count and not a random
      // value in one of the two modes.
      for (const char byte : padded.mid(1, 14)) {
        // Where char is signed, the byte FF would be -1 and would pass the comparison with 0xFF
        // unnoticed.
        const auto value = static_cast<unsigned char>(byte);
        ASSERT_NE(value, 0xFF);
        seen.insert(value);
      }
    }
  }
  EXPECT_EQ(seen.size(), 255);
}

struct UnpaddingCase {
  const char* name;
  TPaddingMode padding;
  const char* plain;  // hexadecimal, what Decrypt sees before taking padding off
  // Bytes left after unpadding, counted from the start of the plaintext; 16 means that nothing is
  // removed.
  int expectedLength;
};

class AesUnpaddingTest : public testing::TestWithParam<UnpaddingCase> {};

TEST_P(AesUnpaddingTest, CutsWhereItsModeSays) {
  const UnpaddingCase& unpadding = GetParam();
  const QByteArray plain = Hex(unpadding.plain);
  EXPECT_EQ(DecryptPlaintext(plain, unpadding.padding), plain.left(unpadding.expectedLength));
}

// The count modes trust the last byte alone: a block ending in ff ee 03 is cut to 16 - 3 = 13
// bytes although the other two are not 03. In the mark case 80 stands at index 3 and at index 10;
// the cut falls at 10, even though the bytes after it are not zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, AesUnpaddingTest,
    testing::Values(UnpaddingCase{"Pkcs7LastByteZeroRemovesNothing", TPaddingMode::pmPKCS7,
                                  "0102030405060708090a0b0c0d0e0f00", 16},
                    UnpaddingCase{"Pkcs7DoesNotCheckOtherPadBytes", TPaddingMode::pmPKCS7,
                                  "0102030405060708090a0b0c0dffee03", 13},
                    UnpaddingCase{"Pkcs7WholeBlockOfPadding", TPaddingMode::pmPKCS7,
                                  "10101010101010101010101010101010", 0},
                    UnpaddingCase{"AnsiX923DoesNotCheckOtherPadBytes", TPaddingMode::pmANSIX923,
                                  "0102030405060708090a0b0c0d0e0f02", 14},
                    UnpaddingCase{"Iso10126ShortensByLastByte", TPaddingMode::pmISO10126,
                                  "0102030405060708090a0b0c0d0e0f05", 11},
                    UnpaddingCase{"Iso7816CutsAtTheLastMark", TPaddingMode::pmISO7816,
                                  "0102038005060708090a800c0d0e0f10", 10},
                    UnpaddingCase{"Iso7816WithoutMarkRemovesNothing", TPaddingMode::pmISO7816,
                                  "0102030405060708090a0b0c0d0e0f10", 16},
                    UnpaddingCase{"ZeroPaddingRemovesNothing", TPaddingMode::pmZeroPadding,
                                  "0102030405060708090a0b0c00000000", 16},
                    UnpaddingCase{"RandomPaddingRemovesNothing", TPaddingMode::pmRandomPadding,
                                  "0102030405060708090a0b0c0d0e0f03", 16}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(AesUnpaddingTest, LastByteBeyondTheDataRaises) {
  // The last byte, 11 in hexadecimal, asks for 17 bytes to be removed from 16. One less, 10, is
  // still valid and leaves nothing, as the case with a whole block of padding shows.
  const QByteArray plain = Hex("0102030405060708090a0b0c0d0e0f11");
  for (const TPaddingMode padding :
       {TPaddingMode::pmPKCS7, TPaddingMode::pmANSIX923, TPaddingMode::pmISO10126}) {
    EXPECT_THROW(DecryptPlaintext(plain, padding), CryptoError);
  }
}

TEST(AesDamagedInputTest, PartialBlocksInBlockModesRaise) {
  for (const TChainingMode mode : {TChainingMode::cmCBC, TChainingMode::cmECB}) {
    // Lengths on either side of one block and just short of two; none is a multiple of 16.
    for (const qsizetype length : {1, 15, 17, 31}) {
      EXPECT_THROW(
          TAES::Decrypt(SampleBytes(length), kKey128, 128, kVector, mode, TPaddingMode::pmPKCS7),
          CryptoError)
          << "mode " << static_cast<int>(mode) << ", length " << length;
    }
  }
}

TEST(AesDamagedInputTest, KeysThatDoNotFitTheKeySizeRaise) {
  // The first four pairs name a real AES size but bring a key of another length. In the last three
  // the length and size agree, yet 64, 0 and 160 bits are not AES key sizes, so checking agreement
  // alone would let them through.
  const struct {
    qsizetype keyLength;
    int keySize;
  } cases[] = {{15, 128}, {17, 128}, {16, 256}, {32, 128}, {8, 64}, {0, 0}, {20, 160}};
  for (const auto& key : cases) {
    for (const TChainingMode mode : kAllChainingModes) {
      EXPECT_THROW(TAES::Encrypt("data", SampleBytes(key.keyLength), key.keySize, kVector, mode,
                                 TPaddingMode::pmPKCS7),
                   CryptoError);
      // The ciphertext is one whole block, so its length cannot be what raises the error.
      EXPECT_THROW(TAES::Decrypt(SampleBytes(16), SampleBytes(key.keyLength), key.keySize, kVector,
                                 mode, TPaddingMode::pmPKCS7),
                   CryptoError);
    }
  }
}

TEST(AesDamagedInputTest, VectorsThatAreNotOneBlockRaiseWhereTheModeUsesThem) {
  for (const TChainingMode mode : kAllChainingModes) {
    for (const qsizetype vectorLength : {0, 15, 17}) {
      const QByteArray vector = SampleBytes(vectorLength);
      // ECB does not use the vector, so even a missing or overlong one must be accepted. Callers
      // rely on this when they pass an empty vector, as PaddedPlaintext does.
      if (mode == TChainingMode::cmECB) {
        EXPECT_NO_THROW(TAES::Encrypt("data", kKey128, 128, vector, mode, TPaddingMode::pmPKCS7));
      } else {
        EXPECT_THROW(TAES::Encrypt("data", kKey128, 128, vector, mode, TPaddingMode::pmPKCS7),
                     CryptoError);
        EXPECT_THROW(
            TAES::Decrypt(SampleBytes(16), kKey128, 128, vector, mode, TPaddingMode::pmPKCS7),
            CryptoError);
      }
    }
  }
}

}  // namespace
}  // namespace vintra

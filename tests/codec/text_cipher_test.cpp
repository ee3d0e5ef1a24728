/*
 * Checks text encryption as a chain: text becomes UTF-8, gets PKCS7 padding, goes through AES in
 * CBC mode and comes out as Base64, and DecryptText runs the same steps backwards. Known answers
 * fix the exact output, while round trips cover the three AES key sizes. Direct calls to TAES
 * build or open blocks that the text functions would not produce or show. Damaged Base64, block
 * lengths and padding end in CryptoError, whereas invalid UTF-8 is replaced.
 */
#include "codec/text_cipher.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "codec/aes.h"

namespace vintra {
namespace {

const QByteArray kKey128 = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kKey256 =
    QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray kVector = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// Takes the Base64 off first, so the result counts cipher bytes and can be compared with multiples
// of 16.
qsizetype CipherLength(const QString& text) {
  return FromBase64(EncryptText(text, kKey128, kVector)).size();
}

// Answers checked against the openssl command line tool.
TEST(TextCipherTest, EnciphersToKnownAnswers) {
  EXPECT_EQ(EncryptText("abc", kKey128, kVector), "8yfnKQubkj0p2UnbLJ91zA==");
  EXPECT_EQ(EncryptText(QString::fromUtf8("Tiếng Việt"), kKey256, kVector),
            "edIcEPwwA+63Ar9d61ea1g==");
  EXPECT_EQ(DecryptText("edIcEPwwA+63Ar9d61ea1g==", kKey256, kVector),
            QString::fromUtf8("Tiếng Việt"));
}

TEST(TextCipherTest, EmptyTextEnciphersOneBlockOfPadding) {
  const QString base64 = EncryptText("", kKey128, kVector);
  // One block of 16 bytes needs six groups of four characters: five hold 15 bytes and the sixth
  // holds the last byte plus two padding signs.
  EXPECT_EQ(base64.size(), 24);
  EXPECT_TRUE(base64.endsWith("=="));
  // Zero padding mode leaves the PKCS7 bytes in the result, where the matching mode would strip
  // them. Sixteen bytes of padding each hold the value 16, or 0x10.
  EXPECT_EQ(TAES::Decrypt(FromBase64(base64), kKey128, 128, kVector, TChainingMode::cmCBC,
                          TPaddingMode::pmZeroPadding),
            QByteArray(16, '\x10'));
}

TEST(TextCipherTest, PaddingAlwaysAddsUpToAWholeBlock) {
  EXPECT_EQ(CipherLength(QString(15, u'a')), 16);
  // A text that already fills its block gains a whole block of padding: 15 bytes take one more and
  // stay at 16, while 16 bytes grow to 32.
  EXPECT_EQ(CipherLength(QString(16, u'a')), 32);
  // Eight two-byte letters are sixteen UTF-8 bytes.
  EXPECT_EQ(CipherLength(QString(8, u'é')), 32);
}

TEST(TextCipherTest, GivesEveryTextBackUnderEveryKeySize) {
  // The texts mix one to four UTF-8 bytes per character; the emoji is also a surrogate pair inside
  // QString.
  const QString texts[] = {
      "",
      "a",
      "{\"Name\":\"abc\",\"Cookies\":\"a=1; b=2\"}",
      QString::fromUtf8("Tiếng Việt có dấu, 日本語, emoji 🎮"),
      QString(1000, u'ệ'),
  };
  for (const QByteArray& key : {kKey128, QByteArray(24, 'k'), kKey256}) {
    for (const QString& text : texts) {
      EXPECT_EQ(DecryptText(EncryptText(text, key, kVector), key, kVector), text);
    }
  }
}

TEST(TextCipherTest, Base64StaysOnOneLine) {
  // 10000 bytes pad to 10016, which makes 13356 Base64 characters, far beyond the line length at
  // which some encoders wrap.
  const QString base64 = EncryptText(QString(10000, u'x'), kKey128, kVector);
  EXPECT_FALSE(base64.contains(u'\n'));
  EXPECT_FALSE(base64.contains(u'\r'));
}

TEST(TextCipherTest, CipherPairOverloadsUseThePair) {
  const CipherPair pair{kKey128, kVector};
  EXPECT_EQ(EncryptText("abc", pair), "8yfnKQubkj0p2UnbLJ91zA==");
  EXPECT_EQ(DecryptText("8yfnKQubkj0p2UnbLJ91zA==", pair), "abc");
}

TEST(TextCipherTest, InvalidUtf8DecodesWithReplacementCharacters) {
  // Enciphers raw bytes, because EncryptText starts from a QString and would write valid UTF-8.
  // The byte 0xff can't occur in UTF-8.
  const QByteArray crypt =
      TAES::Encrypt("ok\xff", kKey128, 128, kVector, TChainingMode::cmCBC, TPaddingMode::pmPKCS7);
  EXPECT_EQ(DecryptText(ToBase64(crypt), kKey128, kVector), QString::fromUtf8("ok\uFFFD"));
}

TEST(TextCipherTest, DamagedCipherTextRaises) {
  // A partial block, and a whole block whose deciphered last byte is beyond its length.
  EXPECT_THROW(DecryptText("QUJD", kKey128, kVector), CryptoError);
  // The last byte claims 32 bytes of padding in a text of 16, so there is nothing valid to strip.
  const QByteArray overlong = TAES::Encrypt(QByteArray(15, 'a') + '\x20', kKey128, 128, kVector,
                                            TChainingMode::cmCBC, TPaddingMode::pmZeroPadding);
  EXPECT_THROW(DecryptText(ToBase64(overlong), kKey128, kVector), CryptoError);
}

TEST(DecryptBytesTest, DeciphersWithTheKeySizeOfTheKey) {
  const QByteArray data = QByteArray(100, 'd');
  for (const QByteArray& key : {kKey128, QByteArray(24, 'k'), kKey256}) {
    // TAES takes the key size in bits, which DecryptBytes has to derive from the key: 16, 24 and
    // 32 bytes give 128, 192 and 256.
    const QByteArray crypt = TAES::Encrypt(data, key, static_cast<int>(key.size() * 8), kVector,
                                           TChainingMode::cmCBC, TPaddingMode::pmPKCS7);
    EXPECT_EQ(DecryptBytes(crypt, key, kVector), data);
  }
  // 33 bytes are not whole blocks. The next call passes whole blocks but a key of 20 bytes, which
  // is no AES key length.
  EXPECT_THROW(DecryptBytes(QByteArray(33, 'x'), kKey256, kVector), CryptoError);
  EXPECT_THROW(DecryptBytes(QByteArray(32, 'x'), QByteArray(20, 'k'), kVector), CryptoError);
}

TEST(EncryptBytesTest, EnciphersWithTheKeySizeOfTheKeyAndPadsEveryLength) {
  for (const QByteArray& key : {kKey128, QByteArray(24, 'k'), kKey256}) {
    for (const qsizetype length : {0, 1, 15, 16, 17, 100}) {
      const QByteArray data(length, 'd');
      const QByteArray crypt = EncryptBytes(data, key, kVector);
      EXPECT_EQ(crypt, TAES::Encrypt(data, key, static_cast<int>(key.size() * 8), kVector,
                                     TChainingMode::cmCBC, TPaddingMode::pmPKCS7));
      // Integer division gives the full blocks and the added one holds the padding: 15 gives 16,
      // 16 and 17 give 32, and 100 gives 112.
      EXPECT_EQ(crypt.size(), (length / 16 + 1) * 16) << length;
      EXPECT_EQ(DecryptBytes(crypt, key, kVector), data);
    }
  }
}

// The examples of RFC 4648, section 10.
TEST(Base64Test, EncodesAndDecodesTheRfcExamples) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& example : cases) {
    EXPECT_EQ(ToBase64(example.bytes), example.text);
    EXPECT_EQ(FromBase64(example.text), QByteArray(example.bytes));
  }
  // These two bytes encode to both characters in which the standard and the URL-safe alphabets
  // differ.
  EXPECT_EQ(ToBase64(QByteArray::fromHex("fbff")), "+/8=");
  EXPECT_EQ(FromBase64("+/8="), QByteArray::fromHex("fbff"));
}

TEST(Base64Test, RejectsTextThatIsNotCanonicalBase64) {
  // Stray low bits matter because several texts would otherwise decode to the same bytes: Zh==
  // would give the same byte as Zg==, and Zm9= the same two as Zm8=.
  const char* damaged[] = {
      "Zm9",       // not whole groups
      "Zm9vY",     // not whole groups
      "Zm9$",      // outside the alphabet
      "Zm9v\r\n",  // line break
      " Zm9v",     // space
      "Zm-_",      // URL-safe alphabet
      "Z===",      // too much padding
      "====",      // nothing but padding
      "Zg=a",      // padding in the middle
      "=Zm9",      // padding first
      "Zh==",      // stray low bits before "=="
      "Zm9=",      // stray low bits before "="
  };
  for (const char* text : damaged) {
    EXPECT_THROW(FromBase64(text), CryptoError) << text;
  }
  EXPECT_THROW(FromBase64(QString::fromUtf8("Zm9é")), CryptoError);
}

}  // namespace
}  // namespace vintra

/*
 * Checks that an enciphered movie file comes back as its plain bytes, that a missing or damaged
 * one raises the right kind of error, and that a plain movie is returned unchanged. The expected
 * cipher text is made here with the AES codec directly.
 */
#include "storage/game_movie.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "base/error.h"
#include "base/settings.h"
#include "codec/aes.h"
#include "support/file_folder.h"

namespace vintra {
namespace {

using test::WriteBytes;

enum class Outcome { Movie, FileError, CryptoError };

QByteArray Encipher(const QByteArray& plain, const CipherPair& pair) {
  return TAES::Encrypt(plain, pair.key, 256, pair.vector, TChainingMode::cmCBC,
                       TPaddingMode::pmPKCS7);
}

// A movie-like byte run: a header, then bytes of every value, over several cipher blocks.
QByteArray SampleMovie() {
  QByteArray movie("FWS\x0a", 4);
  // 7 is odd, so i * 7 % 256 runs through all 256 values before it repeats: 36 gives 252 and 37
  // gives 3.
  for (int i = 0; i < 1000; ++i) movie.append(static_cast<char>(i * 7 % 256));
  return movie;
}

TEST(GameMovieTest, ReadsAndDeciphersOrRaisesNamingTheFile) {
  const CipherPair pair = Settings::instance().moviePair();
  const QByteArray movie = SampleMovie();
  const QByteArray crypt = Encipher(movie, pair);
  struct Case {
    const char* name;
    std::function<QByteArray()> content;  // null: no file at all
    Outcome outcome;
  };
  // The sample is 1004 bytes, padded to 1008, which is 63 blocks of 16. Cutting 5 leaves 1003, no
  // whole number of blocks. An empty file fails too, since PKCS7 padding gives even empty input
  // one block.
  const Case cases[] = {
      {"enciphered movie", [&] { return crypt; }, Outcome::Movie},
      {"missing file", nullptr, Outcome::FileError},
      {"cipher text cut short", [&] { return crypt.chopped(5); }, Outcome::CryptoError},
      {"empty file", [] { return QByteArray(); }, Outcome::CryptoError},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("game.swf"));
    if (entry.content) WriteBytes(path, entry.content());
    switch (entry.outcome) {
      case Outcome::Movie:
        EXPECT_EQ(ReadGameMovie(path, pair), movie);
        break;
      case Outcome::FileError:
        // A plain EXPECT_THROW could not look at the message, which must contain the path.
        try {
          ReadGameMovie(path, pair);
          ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
          EXPECT_TRUE(error.message().contains(path)) << error.what();
        }
        break;
      case Outcome::CryptoError:
        EXPECT_THROW(ReadGameMovie(path, pair), CryptoError);
        break;
    }
  }
}

TEST(GameMovieTest, PlainMoviesAreReadAsTheyAre) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("game.swf"));
  // This must come before the loop, while the file does not exist yet.
  EXPECT_THROW(ReadPlainMovie(path), FileError);
  for (const QByteArray& content : {SampleMovie(), QByteArray()}) {
    WriteBytes(path, content);
    EXPECT_EQ(ReadPlainMovie(path), content);
  }
}

}  // namespace
}  // namespace vintra

/*
 * Enciphers a plain movie with the movie key pair from the settings and writes it in place of any
 * earlier file at the game movie path.
 */
#include "support/game_movie_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include "base/settings.h"
#include "codec/text_cipher.h"
#include "storage/data_paths.h"

namespace vintra {

void WriteGameMovie(const QByteArray& plain) {
  const CipherPair key = Settings::instance().moviePair();
  QFile file(GameMoviePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
  file.write(EncryptBytes(plain, key.key, key.vector));
}

}  // namespace vintra

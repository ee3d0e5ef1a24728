#pragma once

#include <QByteArray>

namespace vintra {

// Writes the plain movie enciphered as the game movie, where the game window reads it; the test
// fails when the file cannot be written.
void WriteGameMovie(const QByteArray& plain);

}  // namespace vintra

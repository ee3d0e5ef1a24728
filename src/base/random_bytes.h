#pragma once

#include <QByteArray>

namespace vintra {

// `count` bytes from the operating system's random source, for secrets; `count` is a multiple of 4.
QByteArray RandomBytes(int count);

}  // namespace vintra

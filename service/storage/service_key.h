#pragma once

#include <QString>

namespace vintra::service {

// A fresh service key: 32 lower-case hexadecimal digits from the system's secure random source.
QString NewServiceKey();

}  // namespace vintra::service

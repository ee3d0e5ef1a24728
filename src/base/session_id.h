#pragma once

#include <QString>

namespace vintra {

// This run's identifier: a fresh random GUID, upper-case, 36 characters without braces, made once
// per process on first use. It names the log file and goes with every service request.
QString SessionId();

}  // namespace vintra

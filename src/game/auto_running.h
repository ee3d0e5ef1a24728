#pragma once

#include <atomic>

namespace vintra {

// 1 while the auto-clone runner creates a game window for an unattended run, else 0: the window
// passes it to the movie as its "autoClone" start-up variable, and an unattended window tries a
// failed movie read again later instead of showing a message.
inline std::atomic<int> autoRunning{0};

}  // namespace vintra

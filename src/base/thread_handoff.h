#pragma once

#include <functional>
#include <memory>

namespace vintra {

// Wraps work that one thread hands to another so that ThreadSanitizer sees the hand-off. Qt's
// queues are guarded by its own futex-based locks, which a Qt built without the sanitizer does not
// report, so without this every value written before a hand-off and read after it would look
// like a race. In a normal build this is only the wrapping.
std::function<void()> HandOff(std::function<void()> work);

}  // namespace vintra

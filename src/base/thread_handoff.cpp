/*
 * Moves the work to the heap and shares it by pointer. That one address is what ThreadSanitizer
 * sees released on the handing thread and acquired on the receiving one.
 */
#include "base/thread_handoff.h"

#if defined(__SANITIZE_THREAD__)
#define VINTRA_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VINTRA_TSAN 1
#endif
#endif

#ifdef VINTRA_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace vintra {

std::function<void()> HandOff(std::function<void()> work) {
  auto shared = std::make_shared<std::function<void()>>(std::move(work));
#ifdef VINTRA_TSAN
  __tsan_release(shared.get());
  return [shared] {
    // Must precede the call, so that the work's own reads count as coming after the release.
    __tsan_acquire(shared.get());
    (*shared)();
  };
#else
  return [shared] { (*shared)(); };
#endif
}

}  // namespace vintra

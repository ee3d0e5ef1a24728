#pragma once

#include <chrono>
#include <functional>

namespace vintra {

// Runs the UI thread's events until `done` holds or the limit passes; returns whether it holds.
bool ProcessEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace vintra

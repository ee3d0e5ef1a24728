#pragma once

#include <chrono>
#include <functional>

namespace vintra {

// Runs the step on the UI thread (Qt's main thread): at once when called there, otherwise queued
// in order without waiting. Every hop to the UI thread goes through here.
void runOnUi(std::function<void()> step);

// Runs the step on the UI thread once the delay has passed, without holding any thread meanwhile.
// May be called on any thread.
void runOnUiAfter(std::chrono::milliseconds delay, std::function<void()> step);

// Runs the task on the shared thread pool.
void runInPool(std::function<void()> task);

}  // namespace vintra

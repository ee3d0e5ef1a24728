#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vintra::service {

// A fixed number of threads that run the tasks given to them, oldest first. The threads block
// every signal: the process's signals are for the threads that wait for them. The destructor
// drops the tasks not yet begun and waits for those under way.
class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task);

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::jthread> threads_;  // last: they start once everything else is ready
};

// Starts a thread with every signal blocked in it.
std::jthread SignalFreeThread(std::function<void(std::stop_token)> body);

}  // namespace vintra::service

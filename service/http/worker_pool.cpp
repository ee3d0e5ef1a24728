/*
 * Runs tasks on a fixed set of threads that share one queue under a mutex: post() adds at the back
 * and wakes one thread, work() takes from the front.
 */
#include "service/http/worker_pool.h"

#include <pthread.h>
#include <signal.h>

namespace vintra::service {

std::jthread SignalFreeThread(std::function<void(std::stop_token)> body) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  // A new thread inherits the signal mask of its creator, so the mask is set before the thread
  // starts and put back afterwards.
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::jthread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

WorkerPool::WorkerPool(int threads) {
  for (int index = 0; index < threads; ++index) {
    threads_.push_back(SignalFreeThread([this](std::stop_token stop) { work(stop); }));
  }
}

WorkerPool::~WorkerPool() {
  for (std::jthread& thread : threads_) thread.request_stop();
  threads_.clear();  // joins
}

void WorkerPool::post(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::work(std::stop_token stop) {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      if (!ready_.wait(lock, stop, [this] { return !tasks_.empty(); })) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run outside the lock, so that other threads can post and take tasks meanwhile. An exception
    // that escaped a task would end the process.
    task();
  }
}

}  // namespace vintra::service

#include "service/storage/postgres_pool.h"

namespace vintra::service {

PostgresPool::PostgresPool(std::string connectionString, int size)
    : connectionString_(std::move(connectionString)), size_(size) {
  idle_.push_back(std::make_unique<PostgresConnection>(connectionString_));
  open_ = 1;
}

PostgresPool::Lease PostgresPool::lease() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
  while (!idle_.empty()) {
    std::unique_ptr<PostgresConnection> connection = std::move(idle_.back());
    idle_.pop_back();
    if (connection->stillReusable()) return Lease(*this, std::move(connection));
    --open_;  // ended by the server while idle: a new one takes its place
  }
  // A new connection takes its place in the count now and is opened outside the lock, so other
  // leases go on meanwhile.
  ++open_;
  lock.unlock();
  try {
    return Lease(*this, std::make_unique<PostgresConnection>(connectionString_));
  } catch (...) {
    giveBack(nullptr);
    throw;
  }
}

void PostgresPool::giveBack(std::unique_ptr<PostgresConnection> connection) {
  {
    const std::lock_guard guard(mutex_);
    if (connection != nullptr && connection->reusable()) {
      idle_.push_back(std::move(connection));
    } else {
      --open_;
    }
  }
  returned_.notify_one();
}

}  // namespace vintra::service

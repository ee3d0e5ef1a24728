#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage/postgres_database.h"

namespace vintra::service {

// Up to `size` connections to one database, shared by the threads of a process: each store
// operation leases one for its duration. Connections are opened when first needed and kept for
// the next lease; one that lost the server (or is left inside a transaction) is dropped when it
// comes back, one the server ended while it was idle when it would be leased, and a new one takes
// its place. A lease waits while all `size` are out, so the size is
// the number of threads that may use the store at once. Safe to use from any thread.
//   PostgresPool pool(connectionString, 8);
//   PostgresPool::Lease connection = pool.lease();
//   connection->run("SELECT 1");
class PostgresPool {
 public:
  // Opens the first connection at once, so a wrong address or password shows at start-up.
  PostgresPool(std::string connectionString, int size);

  class Lease {
   public:
    Lease(PostgresPool& pool, std::unique_ptr<PostgresConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() { pool_.giveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    PostgresConnection& operator*() const { return *connection_; }
    PostgresConnection* operator->() const { return connection_.get(); }

   private:
    PostgresPool& pool_;
    std::unique_ptr<PostgresConnection> connection_;
  };

  Lease lease();

 private:
  void giveBack(std::unique_ptr<PostgresConnection> connection);

  const std::string connectionString_;
  const int size_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  int open_ = 0;  // idle and leased
};

}  // namespace vintra::service

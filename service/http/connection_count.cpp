/*
 * Counts connections under one mutex, in total and per address; each successful tryAdd needs one
 * matching remove.
 */
#include "service/http/connection_count.h"

namespace vintra::service {

bool ConnectionCount::tryAdd(const std::string& address) {
  const std::lock_guard lock(mutex_);
  int& fromAddress = perAddress_[address];
  if (total_ >= most_ || fromAddress >= mostPerAddress_) {
    // The lookup above made a zero entry; left there, refused addresses would pile up in the map.
    if (fromAddress == 0) perAddress_.erase(address);
    return false;
  }
  ++fromAddress;
  ++total_;
  return true;
}

void ConnectionCount::remove(const std::string& address) {
  const std::lock_guard lock(mutex_);
  const auto found = perAddress_.find(address);
  if (found == perAddress_.end()) return;
  if (--found->second == 0) perAddress_.erase(found);
  --total_;
}

}  // namespace vintra::service

#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace vintra::service {

// The connections a server holds, in all and per client address, under two caps.
class ConnectionCount {
 public:
  ConnectionCount(int most, int mostPerAddress) : most_(most), mostPerAddress_(mostPerAddress) {}

  // Counts a new connection from the address; false (and nothing counted) when a cap is reached.
  bool tryAdd(const std::string& address);
  void remove(const std::string& address);

 private:
  std::mutex mutex_;
  const int most_;
  const int mostPerAddress_;
  int total_ = 0;
  std::unordered_map<std::string, int> perAddress_;
};

}  // namespace vintra::service

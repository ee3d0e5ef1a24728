#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vintra::service::test {

// A plain TCP connection to a port of 127.0.0.1 that sends exactly the bytes a test gives and
// reads what comes back line by line. Every wait gives up after `patience`, so a test never hangs
// on a server that stays silent.
//   LineTestClient client(port);
//   client.send("PING 1\n");
//   EXPECT_EQ(client.readLine(), "PONG 1");
class LineTestClient {
 public:
  explicit LineTestClient(int port, std::chrono::milliseconds patience = std::chrono::seconds(10));
  ~LineTestClient();
  LineTestClient(const LineTestClient&) = delete;
  LineTestClient& operator=(const LineTestClient&) = delete;

  bool connected() const { return connected_; }
  // Sends every byte; false once the connection is gone.
  bool send(std::string_view bytes);
  // The next line without its "\n"; nothing when the connection ended (or the patience ran out)
  // first.
  std::optional<std::string> readLine();
  // Everything up to the server's close; nothing when it does not close within the patience.
  std::optional<std::string> readToEnd();

 private:
  // Reads what is there into received_; false when the connection ended or nothing came in time.
  bool readSome();

  int socket_ = -1;
  bool connected_ = false;
  bool ended_ = false;
  std::string received_;
};

}  // namespace vintra::service::test

#pragma once

#include <openssl/ssl.h>

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace vintra::service::test {

// A TLS connection to a port of 127.0.0.1 that sends exactly the bytes a test gives: for the
// requests the launcher's client never makes (other methods, heads sent a byte at a time or
// without end). It comes from 127.0.0.1 unless another loopback source address is given, and may
// ask for a small receive buffer (so that a slow reader has little waiting for it). The
// certificate is not checked. Every wait (connecting, the handshake, each read
// and each write) gives up after `patience`, so a test never hangs on a service that stays silent.
//   TlsTestClient client(port, std::chrono::seconds(10));
//   client.send("HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
//   EXPECT_EQ(StatusOf(client.answerHead()), 200);
class TlsTestClient {
 public:
  TlsTestClient(int port, std::chrono::milliseconds patience, const char* source = "127.0.0.1",
                int receiveBuffer = 0);
  ~TlsTestClient();
  TlsTestClient(const TlsTestClient&) = delete;
  TlsTestClient& operator=(const TlsTestClient&) = delete;

  // The connection and the handshake succeeded within the patience.
  bool connected() const { return connected_; }
  // Sends every byte; false once the connection is gone.
  bool send(std::string_view bytes);
  // Reads until the answer's head is complete (its empty line) or the connection ends.
  std::string answerHead();
  // Waits up to `time` for the service to end the connection, reading away what it sends; true
  // when it ended.
  bool endedWithin(std::chrono::milliseconds time);
  // Reads what is there (waiting for it); false when the connection has ended.
  bool readSome();
  // The service has ended the connection (or it never began); does not wait.
  bool closedByPeer() const;
  // Everything received so far.
  const std::string& received() const { return received_; }

 private:
  int socket_ = -1;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl_{nullptr, SSL_free};
  bool connected_ = false;
  std::string received_;
};

// A TCP socket connected to the port of 127.0.0.1 from the source address (any of 127.0.0.0/8),
// with a receive buffer of that size when it is not 0; -1 when that fails.
int ConnectedLoopbackSocket(int port, const char* source, int receiveBuffer = 0);

// The other end has closed or reset the connection; does not wait. What it sent before (a TLS
// session ticket, say) is left to be read.
bool PeerClosed(int socket);

// The status code of an HTTP answer ("HTTP/1.1 431 ..."), 0 when there is none.
int StatusOf(const std::string& answer);

// The port of an "https://host:port" origin.
int PortOf(const QString& origin);

}  // namespace vintra::service::test

#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "service/storage/service_store.h"

namespace vintra::service {

// One answer of the game socket: a line (without its "\n"), and whether the connection ends
// after it.
struct GameSocketReply {
  std::string line;
  bool close = false;
  bool operator==(const GameSocketReply&) const = default;
};

// The game socket's line protocol for one connection, UTF-8 lines without their line ends:
//   LOGIN <server id> <user> <game key>   (single spaces)
//       "WELCOME Chào <user>, chào mừng đến <server name>" when the sandbox handed the key out for
//       that server and user (the name in any case) and no login used it before; the login uses
//       it. Otherwise "REFUSED <reason>" and the end of the connection, the reason one of
//       "Khóa game không hợp lệ" (no such key for that server and user, or no such server),
//       "Khóa game đã được dùng" (an earlier login used it), "Máy chủ đang bảo trì" (the server
//       is in maintenance; the key stays unused).
//   PING <token>                          after a login: "PONG <token>"; before one:
//       "REFUSED Chưa đăng nhập" and the end of the connection.
// Anything else, a second LOGIN included, is "REFUSED Lệnh không hợp lệ" and the end.
class GameSocketSession {
 public:
  explicit GameSocketSession(ServiceStore& store) : store_(store) {}

  GameSocketReply answer(std::string_view line);

 private:
  GameSocketReply logIn(const QString& serverId, const QString& user, const QString& key);

  ServiceStore& store_;
  bool loggedIn_ = false;
};

// What the game socket answers to Flash's socket policy request: a policy admitting the movies of
// `host` to `port`, ended by a NUL byte.
std::string SocketPolicyAnswer(const QString& host, int port);

}  // namespace vintra::service

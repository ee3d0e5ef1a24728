#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "service/sandbox/game_socket_session.h"
#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_store.h"

// The game socket's line protocol over a real SQLite store that holds one open server with a game
// key handed out for one user, and one server in maintenance with a key of its own. Each input is
// split at "\n" into the lines of one new connection, fed until an answer closes it. Every answer
// is one line of UTF-8 text without control characters; a refusal, and only a refusal, closes.
// Only a login line is welcomed, at most once per connection and always with the right key; a pong
// echoes the token of a ping after the welcome. A welcome uses the key: a later connection's login
// with it is refused. Between inputs the keys are made unused again.
namespace {

using vintra::service::GameServer;
using vintra::service::GameSocketReply;
using vintra::service::GameSocketSession;
using vintra::service::SqliteDatabase;
using vintra::service::SqliteStore;

constexpr std::string_view kServerId = "12";
constexpr std::string_view kClosedServerId = "14";
constexpr std::string_view kUser = "player01";
constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kClosedServerKey = "fedcba9876543210fedcba9876543210";

// The open server's name holds line ends and a control character: the welcome shows each as a
// space.
const QString kServerName = QStringLiteral("Máy chủ 12\r\nGà Con\x01");
constexpr std::string_view kWelcome = "WELCOME Chào player01, chào mừng đến Máy chủ 12  Gà Con ";

constexpr std::string_view kRefused = "REFUSED ";
constexpr std::string_view kInvalidCommand = "REFUSED Lệnh không hợp lệ";
constexpr std::string_view kInvalidKey = "REFUSED Khóa game không hợp lệ";
constexpr std::string_view kUsedKey = "REFUSED Khóa game đã được dùng";
constexpr std::string_view kInMaintenance = "REFUSED Máy chủ đang bảo trì";
constexpr std::string_view kNotLoggedIn = "REFUSED Chưa đăng nhập";
constexpr std::string_view kRefusals[] = {kInvalidCommand, kInvalidKey, kUsedKey, kInMaintenance,
                                          kNotLoggedIn};

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The sandbox's store in a temporary folder, made once per process, and a second connection to
// its file, as the admin command has, that makes the keys unused again.
class Sandbox {
 public:
  Sandbox() {
    store_.putServer(GameServer{Text(kServerId), kServerName, false});
    store_.putServer(GameServer{Text(kClosedServerId), QStringLiteral("Fourteen"), true});
    store_.addSandboxGameKey({Text(kKey), Text(kUser), Text(kServerId)});
    store_.addSandboxGameKey({Text(kClosedServerKey), Text(kUser), Text(kClosedServerId)});
  }

  SqliteStore& store() { return store_; }
  void makeKeysUnused() { otherConnection_.execute("UPDATE sandbox_game_keys SET used = 0"); }

 private:
  QString file() const { return folder_.path() + QStringLiteral("/service.sqlite3"); }

  QTemporaryDir folder_;
  SqliteStore store_{file()};
  SqliteDatabase otherConnection_{file()};
};

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char byte) { return IsControl(static_cast<unsigned char>(byte)); });
}

bool IsUtf8(std::string_view text) {
  return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

// One word of the protocol: UTF-8 text without spaces or control characters.
bool IsWord(std::string_view text) {
  return !text.empty() && IsUtf8(text) && !HasControl(text) &&
         text.find(' ') == std::string_view::npos;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Whether `line` is "LOGIN <serverId> <kUser in any ASCII case> <key>".
bool IsLoginWith(std::string_view line, std::string_view serverId, std::string_view key) {
  const std::string head = "LOGIN " + std::string(serverId) + ' ';
  const std::string tail = ' ' + std::string(key);
  if (line.size() != head.size() + kUser.size() + tail.size()) return false;
  return line.starts_with(head) && line.ends_with(tail) &&
         SameIgnoringAsciiCase(line.substr(head.size(), kUser.size()), kUser);
}

bool IsOneLineOfText(std::string_view reply) {
  return !reply.empty() && IsUtf8(reply) && !HasControl(reply);
}

bool IsRefusal(std::string_view reply) {
  return std::find(std::begin(kRefusals), std::end(kRefusals), reply) != std::end(kRefusals);
}

// Checks one answer against what the protocol promises for `line`, given whether the connection
// was welcomed before it.
void Check(std::string_view line, const GameSocketReply& reply, bool welcomed) {
  const std::string_view answer = reply.line;
  if (!IsOneLineOfText(answer)) __builtin_trap();
  if (reply.close != answer.starts_with(kRefused)) __builtin_trap();
  if (reply.close && !IsRefusal(answer)) __builtin_trap();
  // The keys are unused at the start of each input, and only one login per connection is taken.
  if (answer == kUsedKey) __builtin_trap();

  if (answer.starts_with("WELCOME ")) {
    if (welcomed || !line.starts_with("LOGIN ") || answer != kWelcome) __builtin_trap();
  } else if (answer.starts_with("PONG ")) {
    if (!welcomed || !line.starts_with("PING ") || answer.substr(5) != line.substr(5)) {
      __builtin_trap();
    }
  } else if (!reply.close) {
    __builtin_trap();
  }
  // Only a login finds a key or a server wanting, only a ping before the welcome is not logged in.
  if ((answer == kInvalidKey || answer == kInMaintenance) && !line.starts_with("LOGIN ")) {
    __builtin_trap();
  }
  if (answer == kNotLoggedIn && (welcomed || !line.starts_with("PING "))) __builtin_trap();

  if (!IsUtf8(line) || HasControl(line)) {
    if (answer != kInvalidCommand) __builtin_trap();
  }
  if (line.starts_with("LOGIN ") && welcomed && answer != kInvalidCommand) __builtin_trap();
  if (IsLoginWith(line, kServerId, kKey) && !welcomed && answer != kWelcome) __builtin_trap();
  if (IsLoginWith(line, kClosedServerId, kClosedServerKey) && !welcomed &&
      answer != kInMaintenance) {
    __builtin_trap();
  }
  if (line.starts_with("PING ") && IsWord(line.substr(5))) {
    if (welcomed ? answer.substr(0, 5) != "PONG " : answer != kNotLoggedIn) __builtin_trap();
  }
}

// Feeds the lines to a new connection until an answer closes it; whether a login was welcomed.
bool Converse(SqliteStore& store, std::string_view input) {
  GameSocketSession session(store);
  bool welcomed = false;
  for (;;) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    const GameSocketReply reply = session.answer(line);
    Check(line, reply, welcomed);
    welcomed = welcomed || reply.line.starts_with("WELCOME ");
    if (reply.close || end == std::string_view::npos) return welcomed;
    input.remove_prefix(end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Sandbox sandbox;
  const bool welcomed =
      Converse(sandbox.store(), std::string_view(reinterpret_cast<const char*>(data), size));
  if (welcomed) {
    // The welcome used the key: a later connection's login with it is refused.
    GameSocketSession later(sandbox.store());
    const std::string login =
        "LOGIN " + std::string(kServerId) + ' ' + std::string(kUser) + ' ' + std::string(kKey);
    if (later.answer(login) != GameSocketReply{std::string(kUsedKey), true}) __builtin_trap();
    sandbox.makeKeysUnused();
  }
  return 0;
}

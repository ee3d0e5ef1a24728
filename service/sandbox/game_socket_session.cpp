/*
 * Answers the game socket's text commands one line at a time. A line is first split into checked
 * words; LOGIN then claims a game key and opens the session, and PING is answered only after that.
 * Every refusal also asks for the connection to be closed, so a client gets no second try on it.
 * The socket policy document for Flash is built here too.
 */
#include "service/sandbox/game_socket_session.h"

#include <QByteArrayView>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "service/sandbox/sandbox_accounts.h"

namespace vintra::service {

namespace {

constexpr char kInvalidCommand[] = "Lệnh không hợp lệ";
constexpr char kInvalidKey[] = "Khóa game không hợp lệ";
constexpr char kUsedKey[] = "Khóa game đã được dùng";
constexpr char kInMaintenance[] = "Máy chủ đang bảo trì";
constexpr char kNotLoggedIn[] = "Chưa đăng nhập";

// The true asks the connection to close once this line is written.
GameSocketReply Refusal(const char* reason) { return {std::string("REFUSED ") + reason, true}; }

bool IsControl(QChar character) { return character.unicode() < 0x20 || character == u'\x7f'; }

// The line's words, split at single spaces; nothing for a line that is not UTF-8 text, has an
// empty word (two spaces in a row, a space at either end) or holds a control character.
std::optional<QStringList> WordsOf(std::string_view line) {
  const QByteArrayView bytes(line.data(), static_cast<qsizetype>(line.size()));
  // Checked first because fromUtf8() does not fail on bad bytes but puts replacement characters in
  // their place.
  if (!bytes.isValidUtf8()) return std::nullopt;
  const QString text = QString::fromUtf8(bytes);
  if (std::any_of(text.begin(), text.end(), IsControl)) return std::nullopt;
  const QStringList words = text.split(QLatin1Char(' '));
  // split() keeps empty parts, so "PING  7" gives "PING", "" and "7" and is refused. An empty line
  // gives one empty word and is refused too, so a returned list has at least one word.
  if (words.contains(QString())) return std::nullopt;
  return words;
}

std::optional<GameServer> FindServer(ServiceStore& store, const QString& id) {
  for (const GameServer& server : store.servers()) {
    if (server.id == id) return server;
  }
  return std::nullopt;
}

// A name the operator gave may hold line ends; on the wire it must stay one line.
QString OnOneLine(QString text) {
  std::replace_if(text.begin(), text.end(), IsControl, QLatin1Char(' '));
  return text;
}

}  // namespace

GameSocketReply GameSocketSession::answer(std::string_view line) {
  const std::optional<QStringList> words = WordsOf(line);
  if (!words) return Refusal(kInvalidCommand);
  const QString& command = words->first();
  // A LOGIN is four words: the command, server id, user and key. A second LOGIN after a successful
  // one falls through to the invalid-command refusal.
  if (command == QLatin1String("LOGIN") && words->size() == 4 && !loggedIn_) {
    return logIn(words->at(1), words->at(2), words->at(3));
  }
  // The word is echoed unchanged: "PING 17" gets "PONG 17".
  if (command == QLatin1String("PING") && words->size() == 2) {
    if (!loggedIn_) return Refusal(kNotLoggedIn);
    return {("PONG " + words->at(1)).toStdString(), false};
  }
  return Refusal(kInvalidCommand);
}

GameSocketReply GameSocketSession::logIn(const QString& serverId, const QString& user,
                                         const QString& key) {
  const std::optional<GameServer> server = FindServer(store_, serverId);
  if (!server) return Refusal(kInvalidKey);
  // Tested before the key is claimed, so a login refused for maintenance does not use the key up.
  if (server->maintenance) return Refusal(kInMaintenance);
  const QString username = SandboxAccounts::NameOf(user);
  // The claim names key, user and server together and comes last, as it is the step that spends
  // the key.
  switch (store_.claimSandboxGameKey({key, username, serverId})) {
    case GameKeyClaim::Unknown:
      return Refusal(kInvalidKey);
    case GameKeyClaim::AlreadyUsed:
      return Refusal(kUsedKey);
    case GameKeyClaim::Claimed:
      break;
  }
  loggedIn_ = true;
  // Both texts are filled in by one arg() call, so a "%2" inside the username is not taken for the
  // second marker.
  return {QStringLiteral("WELCOME Chào %1, chào mừng đến %2")
              .arg(username, OnOneLine(server->name))
              .toStdString(),
          false};
}

std::string SocketPolicyAnswer(const QString& host, int port) {
  const std::string policy =
      QStringLiteral(R"(<?xml version="1.0"?><cross-domain-policy>)"
                     R"(<allow-access-from domain="%1" to-ports="%2"/></cross-domain-policy>)")
          .arg(host)
          .arg(port)
          .toStdString();
  // The NUL byte ends the document for the Flash player. It counts in the string's size, so the
  // connection sends it along.
  return policy + '\0';
}

}  // namespace vintra::service

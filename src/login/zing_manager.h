#pragma once

#include <QString>

#include "login/game_key.h"
#include "login/login_values.h"
#include "login/zing_api_result.h"

namespace vintra {

// What a login attempt gave: the result and, with Success only, the login.
struct ZingLoginOutcome {
  TZingAPIResult result = TZingAPIResult::Unknown;
  ZingLogin login;
};

// The publisher's two web exchanges: the login, which leaves the account's cookies, and the game
// key of one server. Both may run on any thread: they touch no login value (login_values.h) and
// return what they got, for the UI thread to apply.
class TZingManager {
 public:
  TZingManager() = delete;

  // Posts the login form for the lower-cased name. On Success the outcome holds the lower-cased
  // name and every cookie the exchange left and, with `save`, the account file keeps the cookies
  // and the remote service hears of the account. Any other result changes nothing.
  static ZingLoginOutcome LoginZing(const QString& username, const QString& password,
                                    const QString& captcha, bool save);

  // Asks for the game key of the server with the login's cookies. An answer that is not what the
  // page promises (no integer `ret`, no text `url` with `ret` 1) raises JsonLookupError.
  static GameKeyOutcome GetGameKey(const QString& server, const QStringList& cookies);

  // True for Success. Otherwise shows the result's message, if it has one, in a plain box on the
  // UI thread (handed over without waiting when called elsewhere) and returns false.
  static bool ParseResult(TZingAPIResult result);
};

}  // namespace vintra

#pragma once

#include <QString>

#include "login/zing_api_result.h"

namespace vintra {

// The publisher's two web exchanges: the login, which leaves the account's cookies, and the game
// key of one server. No state of its own: results go to the login values (login_values.h).
class TZingManager {
 public:
  TZingManager() = delete;

  // Posts the login form for the lower-cased name. On Success ZingUsername and ZingCookies hold
  // the new login and, with `save`, the account file keeps the cookies and the remote service
  // hears of the account. Any other result leaves everything as it was.
  static TZingAPIResult LoginZing(const QString& username, const QString& password,
                                  const QString& captcha, bool save);

  // Asks for the game key of the server with the cookies in ZingCookies; on Success ZingGameKey
  // holds it. An answer that is not what the page promises (no integer `ret`, no text `url` with
  // `ret` 1) raises JsonLookupError.
  static TZingAPIResult GetGameKey(const QString& server);

  // True for Success. Otherwise shows the result's message, if it has one, in a plain box on the
  // UI thread (handed over without waiting when called elsewhere) and returns false.
  static bool ParseResult(TZingAPIResult result);
};

}  // namespace vintra

/*
 * Translates a publisher result into the exit code of an unattended run, and pairs the codes with
 * their meanings for the help text.
 */
#include "automation/auto_exit_code.h"

#include <array>

namespace vintra {

AutoExitCode AutoExitCodeFor(TZingAPIResult result, bool gameKeyStage) {
  switch (result) {
    case TZingAPIResult::Success:
      return AutoExitCode::Played;
    case TZingAPIResult::CaptchaRequired:
      return AutoExitCode::CaptchaRequired;
    case TZingAPIResult::EmptyLogin:
      return AutoExitCode::WrongLogin;
    // The stage decides here: 3 while logging in, 4 when the game key is requested with a login
    // already held.
    case TZingAPIResult::WrongLogin:
      return gameKeyStage ? AutoExitCode::LoginExpired : AutoExitCode::WrongLogin;
    case TZingAPIResult::Maintainance:
      return AutoExitCode::Maintenance;
    case TZingAPIResult::ConnectionFail:
      return AutoExitCode::ConnectionFailed;
    // These have no code of their own and leave the switch for Refused, 7. With no default label,
    // a compiler that warns about unhandled enumerators can point out a newly added result.
    case TZingAPIResult::UnknownServer:
    case TZingAPIResult::Unauthorized:
    case TZingAPIResult::Unknown:
      break;
  }
  return AutoExitCode::Refused;
}

std::span<const AutoExitCodeMeaning> AutoExitCodeMeanings() {
  // Static, because the returned span only points at the elements. UnexpectedError is listed
  // although AutoExitCodeFor never returns it. The array's size follows from its entries, so a new
  // code left out here still compiles.
  static constexpr std::array meanings{
      AutoExitCodeMeaning{AutoExitCode::Played, "the game reported a result"},
      AutoExitCodeMeaning{AutoExitCode::CaptchaRequired, "the publisher asked for a captcha"},
      AutoExitCodeMeaning{AutoExitCode::WrongLogin,
                          "the publisher refused the name or the password"},
      AutoExitCodeMeaning{AutoExitCode::LoginExpired, "the saved login no longer opens the game"},
      AutoExitCodeMeaning{AutoExitCode::Maintenance, "the game server is in maintenance"},
      AutoExitCodeMeaning{AutoExitCode::ConnectionFailed, "the publisher could not be reached"},
      AutoExitCodeMeaning{AutoExitCode::Refused,
                          "the publisher refused the game for another reason"},
      AutoExitCodeMeaning{AutoExitCode::UnexpectedError,
                          "anything else went wrong (the log says what)"},
  };
  return meanings;
}

}  // namespace vintra

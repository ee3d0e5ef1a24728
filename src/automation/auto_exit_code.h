#pragma once

#include <QString>
#include <span>

#include "login/zing_api_result.h"

namespace vintra {

// How an unattended run with the note "autoout" ends the process, so that the program that
// started it (a scheduler, a script) can tell what happened without a window to look at. What each
// means is said once, in AutoExitCodeMeanings().
enum class AutoExitCode : int {
  Played = 0,
  CaptchaRequired = 2,
  WrongLogin = 3,
  LoginExpired = 4,
  Maintenance = 5,
  ConnectionFailed = 6,
  Refused = 7,
  UnexpectedError = 8,
};

// The code of a failed login (`gameKeyStage` false) or game-key request (true).
AutoExitCode AutoExitCodeFor(TZingAPIResult result, bool gameKeyStage);

struct AutoExitCodeMeaning {
  AutoExitCode code;
  const char* meaning;
};
// Every code with what it means, in the order of the codes, for the program's help.
std::span<const AutoExitCodeMeaning> AutoExitCodeMeanings();

}  // namespace vintra

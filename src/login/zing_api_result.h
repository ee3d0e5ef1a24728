#pragma once

#include <QString>

namespace vintra {

// The result of a publisher exchange (login or game key). Callers compare the values, so their
// order is fixed.
enum class TZingAPIResult {
  Success,
  UnknownServer,
  Maintainance,
  Unauthorized,
  ConnectionFail,
  EmptyLogin,
  WrongLogin,
  CaptchaRequired,
  Unknown,
};

// The message the user sees for a result; empty for the results that show nothing (Success,
// UnknownServer, Unauthorized).
QString ZingResultMessage(TZingAPIResult result);

}  // namespace vintra

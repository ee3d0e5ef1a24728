/*
 * Maps each exchange result to its user message; an empty string tells TZingManager::ParseResult
 * to show no box.
 */
#include "login/zing_api_result.h"

#include "base/messages.h"

namespace vintra {

QString ZingResultMessage(TZingAPIResult result) {
  switch (result) {
    case TZingAPIResult::Maintainance:
      return MsgMaintenance;
    case TZingAPIResult::ConnectionFail:
      return MsgConnectFailed;
    case TZingAPIResult::EmptyLogin:
      return MsgEmptyLogin;
    case TZingAPIResult::WrongLogin:
      return MsgWrongLogin;
    case TZingAPIResult::CaptchaRequired:
      return MsgCaptchaRequired;
    case TZingAPIResult::Unknown:
      return MsgUnknownError;
    // Listed instead of left to a default, so compilers that check enum switches can report a new
    // value.
    case TZingAPIResult::Success:
    case TZingAPIResult::UnknownServer:
    case TZingAPIResult::Unauthorized:
      break;
  }
  return {};
}

}  // namespace vintra

#pragma once

#include <QString>

namespace vintra {

class TToolMessages {
 public:
  TToolMessages() = delete;
  // Every "\n" (backslash, n) becomes CR LF.
  static QString format(const QString& input);
};

// The user-facing texts shown in message boxes, in Vietnamese, with line breaks as CR LF.
extern const QString MsgConnectFailed;
extern const QString MsgInvalidData;
extern const QString MsgUnknownError;
extern const QString MsgWrongLogin;
extern const QString MsgEmptyLogin;
extern const QString MsgMaintenance;
extern const QString MsgCaptchaRequired;
extern const QString MsgConfirmQuitGame;
extern const QString MsgConfirmClearCache;
extern const QString MsgConfirmLeaveGame;
extern const QString MsgUpdateRequired;
extern const QString MsgUpdaterFailed;
extern const QString MsgAccountNotSaved;
extern const QString MsgUnexpectedError;
extern const QString MsgGameStartFailed;
// Vintra's own: the Flash player code is missing or unreadable; the file error follows it.
extern const QString MsgFlashPlayerMissing;

}  // namespace vintra

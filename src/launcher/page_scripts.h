#pragma once

#include <QString>
#include <QStringList>

#include "launcher/main_state.h"
#include "remote/remote_resource_manager.h"

namespace vintra {

// The scripts the launcher runs, one after another, in the main frame of a page that loaded with
// status 200, for the launcher's state at that moment. The onloaded values come from the service
// session and the service's address; texts are placed as JSON string literals in pure ASCII and
// numbers as numbers, so no value can end its literal and run as script.
//   Main:         the four functions the dashboard and cloud pages call, then
//                 onloaded(key, title, notice, accountLimit, apiBaseUrl);
//   LoginZing:    sendLogin and goBack, then onloaded(key, accountLimit, apiBaseUrl, captchaImage),
//                 with which the login page warns when the saved-account list is already full and
//                 shows the publisher's captcha picture (CaptchaImageAddress) when asked for one;
//   ServerSelect: buildAction();
//   LoginClone:   onloaded(key, apiBaseUrl).
QStringList StateScripts(TMainState state, const ServiceSession& session, const QString& apiBaseUrl,
                         const QString& captchaImage);

}  // namespace vintra

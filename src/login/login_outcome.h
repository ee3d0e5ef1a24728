#pragma once

#include <QString>

#include "login/zing_api_result.h"

namespace vintra {

// What the address where the login exchange ended says about it. An `err` parameter decides
// first (2001 wrong password, 2005 captcha needed, anything else, even empty, unknown); an
// exchange that stayed on the SSO host needs a captcha; otherwise only `mess` exactly "succ" is a
// success. The SSO test is an exact, case-sensitive prefix "https://" + SSO host.
TZingAPIResult LoginResultFromAddress(const QString& lastAddress, const QString& ssoHost);

}  // namespace vintra

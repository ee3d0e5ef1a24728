#pragma once

#include "login/login_values.h"

namespace vintra {

// Empties the process's publisher login values, as a test leaves them.
inline void ForgetZingLogin() {
  ZingUsername.clear();
  ZingCookies.clear();
  ZingServerId.clear();
  ZingGameKey.clear();
}

}  // namespace vintra

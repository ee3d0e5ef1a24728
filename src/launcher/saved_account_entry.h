#pragma once

#include <QString>

#include "launcher/launcher_pages.h"

namespace vintra {

// Goes on with a saved account (UI thread): when its file holds cookies, they become the current
// publisher login (ZingUsername exactly as given, ZingCookies a copy) and the server selector
// opens; otherwise the login page opens for that name with err "0" and save "true".
void EnterGameWithSavedAccount(LauncherPages& pages, const QString& username);

}  // namespace vintra

#pragma once

#include <QString>

namespace vintra {

// The launcher's caption for every page but the server selector.
QString LauncherCaption();

// An account name as the server selector's caption shows it: its first two characters, "***",
// then its last k characters, k being half its length rounded down and at most 4.
QString MaskedAccountName(const QString& username);

// "Vintra: " and the masked account name.
QString ServerSelectorCaption(const QString& username);

}  // namespace vintra

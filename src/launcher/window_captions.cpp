/*
 * Makes the window titles, with the account name shortened so that the full name is not on
 * display.
 */
#include "launcher/window_captions.h"

#include <algorithm>

namespace vintra {

QString LauncherCaption() { return QStringLiteral("Vintra"); }

QString MaskedAccountName(const QString& username) {
  // "player12" gives "pl***er12"; "abc" gives "ab***c".
  const qsizetype shownAtEnd = std::min<qsizetype>(username.size() / 2, 4);
  return username.left(2) + QStringLiteral("***") + username.right(shownAtEnd);
}

QString ServerSelectorCaption(const QString& username) {
  return QStringLiteral("Vintra: ") + MaskedAccountName(username);
}

}  // namespace vintra

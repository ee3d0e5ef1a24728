/*
 * Picks one owner in a fixed order: with both windows showing, the game window wins.
 */
#include "launcher/notice_owner.h"

namespace vintra {

NoticeOwner ChooseNoticeOwner(bool gameWindowShowing, bool launcherShowing) {
  if (gameWindowShowing) return NoticeOwner::GameWindow;
  if (launcherShowing) return NoticeOwner::Launcher;
  return NoticeOwner::MasterForm;
}

}  // namespace vintra

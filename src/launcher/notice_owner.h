#pragma once

namespace vintra {

// Which window owns the closing message of NotiAndQuit.
enum class NoticeOwner { GameWindow, Launcher, MasterForm };

// The game window when it is showing, else the launcher when it is showing, else the master
// form. A window that does not exist counts as not showing.
NoticeOwner ChooseNoticeOwner(bool gameWindowShowing, bool launcherShowing);

}  // namespace vintra

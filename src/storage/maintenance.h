#pragma once

#include <QString>

namespace vintra {

// Cleaning operations that keep the machine's local state fit for the game. Each logs what it does,
// runs on the calling thread and never raises: a folder that is missing or a file that cannot be
// deleted simply stays, and only the log shows what was attempted.

// Deletes Vintra's old log files: every file directly in `vintraFolder` (subfolders are never
// looked into) whose name matches the log-file pattern and whose last change is at least
// `lastModified` whole minutes away from now, in either direction.
void CleanTrash(const QString& vintraFolder, int lastModified);

// Empties the Flash player's stored data under `appDataFolder`, the user's home folder on Linux:
//   <appDataFolder>/.adobe/Flash_Player        every subfolder and file is deleted;
//   <appDataFolder>/.macromedia/Flash_Player   likewise, except the subfolders whose path contains
//                                              "macromedia.com", where the player keeps its own
//                                              settings.
// Without the Adobe folder nothing at all is deleted, not even in the Macromedia folder.
void CleanFlashCache(const QString& appDataFolder);

// Clears the embedded browser profile's HTTP cache, then its cookies, through browserData().
// Logs nothing itself.
void CleanIECache();

// Deletes the embedded browser's profile folder, <vintraFolder>/EBWebView.
void CleanBrowserData(const QString& vintraFolder);

}  // namespace vintra

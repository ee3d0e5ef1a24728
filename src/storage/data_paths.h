#pragma once

#include <QString>

namespace vintra {

// Where Vintra keeps its own files, all inside its data folder.
QString VintraFolder();
// The enciphered tool configuration.
QString DataFilePath();
// The one-time copy of the data file, made once and never overwritten or read.
QString DataBackupFilePath();
// The folder of the account files, one per account.
QString AccountsFolder();
// The file of one account, named by its encoded account name, or by a digest of it when that is
// too long for a file name.
QString AccountFilePath(const QString& encodedName);
// The embedded browser's stored data (cookies, local storage) and its HTTP cache, folders of the
// given Vintra folder.
QString BrowserProfileFolder(const QString& vintraFolder);
QString BrowserCacheFolder(const QString& vintraFolder);
// The enciphered game movie, one of the game resource files.
QString GameMoviePath();
// The name of the log file of one session: logs-<session id>.txt.
QString LogFileName(const QString& sessionId);

// Whether a name directly inside Vintra's folder is one of Vintra's own files or folders: the data
// file and its backup, the accounts folder, the browser's two folders, the web engine's own folder,
// the machine id kept for a machine without one, the device secret, or a log file ("logs-*.txt").
// Letter case is ignored, since the folder may sit on a file system that ignores it.
bool IsVintraOwnName(const QString& name);

}  // namespace vintra

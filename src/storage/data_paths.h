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

}  // namespace vintra

#pragma once

#include <QString>

namespace vintra {

// Deletes a folder with everything in it, after logging "delete directory: <path>". Nothing goes to
// a trash can and nothing is reported: a folder that cannot be deleted simply stays.
void DeleteDirectory(const QString& path);

}  // namespace vintra

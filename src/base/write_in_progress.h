#pragma once

#include <QString>

namespace vintra {

// A file that a run writes beside its target before it moves it into place, named
// <target>.<8 lower-case hex digits><suffix>. The run holds a lock on it (flock) for as long as it
// keeps it open, and the system drops that lock when the run ends, however it ends; so such a
// file that nobody holds locked was left by a run that was killed or crashed.
struct WriteInProgress {
  int descriptor;  // open for reading and writing; the caller closes it
  QString name;    // inside the folder
};

// Makes a new empty owner-only file of that name beside the target in the open folder, locked.
// Raises FileError when it cannot be made.
WriteInProgress StartWriteBeside(int folder, const QString& target, const QString& suffix);

// Removes the files of that name in the open folder that no running process holds locked, so that
// what killed runs left does not pile up. A file that another run is still writing stays.
void RemoveAbandonedWrites(int folder, const QString& target, const QString& suffix);

}  // namespace vintra

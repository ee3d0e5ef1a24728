#pragma once

#include <QImage>
#include <QString>

namespace vintra {

// Saves the picture as a PNG file at the path, with the rights a new file gets by default. The
// bytes go to a temporary file beside it that replaces the path in one rename once complete, so
// whatever happens meanwhile the path holds the old file or the new one, never a cut picture; one
// that a killed run left is removed by the next save (base/write_in_progress.h). The folder must
// exist. False when the picture could not be saved; the path is then left as it was.
bool SaveScreenshotFile(const QImage& picture, const QString& path);

}  // namespace vintra

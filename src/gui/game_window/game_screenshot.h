#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class QWidget;

namespace vintra {

// The screenshot's file name for a picture taken at `localTime`:
// "Vintra-yyyy-MM-dd hh_mm_ss.zzz.png" (24-hour clock, three-digit milliseconds).
QString GameScreenshotFileName(const QDateTime& localTime);

// The picture of a game window: a W x H canvas (the window's outer size) holding the window's
// pixels moved by (-5, -30), the product's address (setting product.url) in red at (W - 160, 1),
// cut to (W - 15) x (H - 37). Its top-left pixel is therefore the window's pixel (5, 30), which
// skips the left border and the caption of a window framed the usual way.
// Where the window system lets Qt read the frame (the caption and borders it draws around the
// window), the window's pixels are the screen's pixels over its frame rectangle. Otherwise (no
// frame, Wayland, offscreen) they are the window's own client area, drawn at its place inside the
// frame on the window colour, so the frame's part of the picture is plain.
// A null image when the window is too small to cut.
QImage GameScreenshotPicture(QWidget& window);

struct GameScreenshot {
  bool saved = false;
  QString path;  // where it was saved, or was to be
};

// Takes the picture and saves it as PNG in the "Vintra" folder of the user's Documents, named for
// `localTime`; only once it is saved the picture goes on the clipboard. A failure is logged and
// leaves the clipboard as it was. UI thread only.
GameScreenshot TakeGameScreenshot(QWidget& window,
                                  const QDateTime& localTime = QDateTime::currentDateTime());

// What the player is told after a screenshot: the file's name once saved, the folder otherwise.
QString ScreenshotSavedText(const GameScreenshot& screenshot);
QString ScreenshotNotSavedText(const GameScreenshot& screenshot);

}  // namespace vintra

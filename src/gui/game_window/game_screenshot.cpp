/*
 * Builds a picture of a game window, writes it to disk and copies it to the clipboard.
 * TakeGameScreenshot drives the rest: it works out the path, gets the image from
 * GameScreenshotPicture, hands both to SaveScreenshotFile and touches the clipboard last. The
 * image starts from OuterPixels, which prefers pixels read off the screen and falls back to a grab
 * of the widget. The two text functions turn the returned result into a message.
 */
#include "gui/game_window/game_screenshot.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "base/log.h"
#include "base/settings.h"
#include "gui/game_window/screenshot_file.h"
#include "ports/os_services.h"

namespace vintra {
namespace {

constexpr int kSkipLeft = 5;
constexpr int kSkipTop = 30;
constexpr int kCopyShorter = 7;
constexpr int kCutRight = 15;
constexpr int kCutBottom = 37;
constexpr int kWatermarkFromRight = 160;
constexpr int kWatermarkTop = 1;
constexpr int kWatermarkSize = 11;

// The window's outer area as the screen shows it, when the window system draws a frame and lets
// Qt read it back; a null pixmap otherwise.
QPixmap FramedPixels(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  // Equal sizes mean that no frame is drawn, so the null result sends OuterPixels to its fallback.
  if (frame.size() == window.geometry().size()) return {};
  QScreen* screen = window.screen();
  if (screen == nullptr) return {};
  // grabWindow(0, ...) counts from the screen's corner, the frame from the desktop's: a frame at x
  // 2020 on a screen starting at 1920 is grabbed at x 100.
  const QPoint origin = frame.topLeft() - screen->geometry().topLeft();
  QPixmap pixels = screen->grabWindow(0, origin.x(), origin.y(), frame.width(), frame.height());
  // The size is compared in the pixmap's own pixels, so a grab that came back empty or at a higher
  // pixel density is turned down too.
  return pixels.size() == frame.size() ? pixels : QPixmap();
}

// The window's outer area: the framed pixels when there are any, else the client area at its
// offset inside the frame on the window colour.
QPixmap OuterPixels(QWidget& window) {
  QPixmap framed = FramedPixels(window);
  if (!framed.isNull()) return framed;
  const QRect frame = window.frameGeometry();
  QPixmap outer(frame.size());
  outer.fill(window.palette().color(QPalette::Window));
  QPainter painter(&outer);
  painter.drawPixmap(window.geometry().topLeft() - frame.topLeft(), window.grab());
  return outer;
}

}  // namespace

QString GameScreenshotFileName(const QDateTime& localTime) {
  return QStringLiteral("Vintra-") + localTime.toString(QStringLiteral("yyyy-MM-dd hh_mm_ss.zzz")) +
         QStringLiteral(".png");
}

QImage GameScreenshotPicture(QWidget& window) {
  const QSize outerSize = window.frameGeometry().size();
  const int width = outerSize.width();
  const int height = outerSize.height();
  // At a width of 15 or a height of 37 the final cut would leave nothing; the caller treats the
  // null image as a failure.
  if (width <= kCutRight || height <= kCutBottom) return {};

  QImage canvas(outerSize, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  // In a 600-high window the 593 copied rows land from -30 up to 563, which is just the height the
  // final cut keeps.
  painter.drawPixmap(QPoint(-kSkipLeft, -kSkipTop), OuterPixels(window),
                     QRect(0, 0, width, height - kCopyShorter));
  QFont font = painter.font();
  font.setPointSize(kWatermarkSize);
  painter.setFont(font);
  painter.setPen(Qt::red);
  // The cut takes the last 15 pixels of this 160-wide box, so 145 are left for the text.
  painter.drawText(QRect(width - kWatermarkFromRight, kWatermarkTop, kWatermarkFromRight, height),
                   Qt::AlignLeft | Qt::AlignTop,
                   Settings::instance().text(QStringLiteral("product.url")));
  painter.end();
  return canvas.copy(0, 0, width - kCutRight, height - kCutBottom);
}

GameScreenshot TakeGameScreenshot(QWidget& window, const QDateTime& localTime) {
  const QString path = osServices().documentsFolder() + QStringLiteral("/Vintra/") +
                       GameScreenshotFileName(localTime);
  const QImage picture = GameScreenshotPicture(window);
  if (picture.isNull() || !SaveScreenshotFile(picture, path)) {
    VtLog(QStringLiteral("Screenshot not saved: ") + QDir::toNativeSeparators(path));
    // The path goes back on failure too, because ScreenshotNotSavedText takes the folder from it.
    return {false, path};
  }
  QGuiApplication::clipboard()->setImage(picture);
  return {true, path};
}

QString ScreenshotSavedText(const GameScreenshot& screenshot) {
  return QStringLiteral("Đã lưu ảnh %1").arg(QFileInfo(screenshot.path).fileName());
}

QString ScreenshotNotSavedText(const GameScreenshot& screenshot) {
  return QStringLiteral("Không lưu được ảnh chụp màn hình vào thư mục %1.")
      .arg(QDir::toNativeSeparators(QFileInfo(screenshot.path).path()));
}

}  // namespace vintra

/*
 * Checks the game screenshot on a real widget window: which part of the window the picture covers,
 * where its red watermark lies, how the file is named, and what reaches the disk and the
 * clipboard. The fixture shows a window in two flat colours so that single pixels prove the
 * position, and it puts a known text on the clipboard so that a later change can be seen. Saving
 * goes to a Vintra folder below the documents folder of the substituted system services.
 */
#include "gui/game_window/game_screenshot.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "base/settings.h"
#include "support/fake_os_services.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// A 400 x 300 blue game window with a green 10 x 10 mark at its outer pixel (5, 30): the window
// system's frame, if it draws one, counts. Offscreen windows have a frame that can be read back;
// a frameless one shows the picture made from the client area alone.
class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() { open(Qt::Window); }

  // Can be called again to show the same window with other flags. The steps are ordered: the frame
  // can be measured only after show(), and the mark's place depends on that measurement.
  void open(Qt::WindowFlags flags) {
    window_.hide();
    window_.setWindowFlags(flags);
    Paint(window_, Qt::blue);
    Paint(mark_, Qt::green);
    window_.resize(400, 300);
    window_.show();
    // A child's position counts from the client area, so the frame's share is subtracted. With a
    // frame 4 wide at the left and 20 high at the top, the mark goes to (1, 10) and still lies at
    // outer (5, 30); without a frame it goes to (5, 30) itself.
    const QPoint frameOffset = window_.geometry().topLeft() - window_.frameGeometry().topLeft();
    mark_.setGeometry(QRect(QPoint(5, 30) - frameOffset, QSize(10, 10)));
    // Painted on the screen, where a picture of the frame is taken from.
    ProcessEventsUntil([this] { return window_.windowHandle()->isExposed(); });
    // The condition is never true, so this lets events run for the whole 200 ms.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    outer_ = window_.frameGeometry().size();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  }

  void ExpectPicture();
  // The picture begins at outer (5, 30), which leaves out 10 columns at the right and 7 rows at
  // the bottom. A frameless 400 x 300 window gives 385 x 263.
  QSize pictureSize() const { return outer_ - QSize(15, 37); }

  static void Paint(QWidget& widget, Qt::GlobalColor colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
  }

  QString screenshotFolder() { return os_->documentsFolder() + QStringLiteral("/Vintra"); }

  ScopedOsServices os_;
  QWidget window_;
  // Declared after window_ so that it is destroyed first and leaves its parent; in the other order
  // window_ would try to delete a member.
  QWidget mark_{&window_};
  QSize outer_;
};

// Each part is padded to full width, so 45 milliseconds become "045".
TEST(ScreenshotFileNameTest, IsTheLocalTimeWithUnderscoresAndMilliseconds) {
  const QDateTime taken(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
  EXPECT_EQ(GameScreenshotFileName(taken), QStringLiteral("Vintra-2024-03-05 07_08_09.045.png"));
  const QDateTime evening(QDate(2025, 12, 31), QTime(23, 59, 58, 999));
  EXPECT_EQ(GameScreenshotFileName(evening), QStringLiteral("Vintra-2025-12-31 23_59_58.999.png"));
}

TEST_F(ScreenshotTest, ThePictureStartsAtTheWindowsPixelFiveThirtyAndCarriesTheWatermark) {
  for (const Qt::WindowFlags flags :
       {Qt::WindowFlags(Qt::Window), Qt::Window | Qt::FramelessWindowHint}) {
    SCOPED_TRACE(flags.toInt());
    open(flags);
    ExpectPicture();
  }
}

// Returns nothing because ASSERT needs a void function; a failed ASSERT ends only this helper, not
// the calling test.
void ScreenshotTest::ExpectPicture() {
  const QImage picture = GameScreenshotPicture(window_);
  ASSERT_EQ(picture.size(), pictureSize());
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::green));
  // The mark covers 0 to 9 in both directions, so (9, 9) is its last pixel and (10, 0) the first
  // blue one. A shift of one pixel fails here.
  EXPECT_EQ(picture.pixelColor(9, 9), QColor(Qt::green));
  EXPECT_EQ(picture.pixelColor(10, 0), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(100, 200), QColor(Qt::blue));

  ASSERT_FALSE(Settings::instance().text(QStringLiteral("product.url")).isEmpty());
  int red = 0;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      // The limits are loose enough for the blended edges of letters but exclude the pure blue and
      // green of the window.
      if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100) {
        ++red;
        EXPECT_GE(x, outer_.width() - 160) << "watermark left of its place at y " << y;
      }
    }
  }
  EXPECT_GT(red, 10) << "no red watermark near the top right";
}

TEST_F(ScreenshotTest, ASavedPictureIsAPngInDocumentsVintraAndThenOnTheClipboard) {
  // The folder has to exist beforehand; saving does not create it, as the failure test shows.
  ASSERT_TRUE(QDir().mkpath(screenshotFolder()));
  const QDateTime taken(QDate(2024, 3, 5), QTime(7, 8, 9, 45));

  const GameScreenshot screenshot = TakeGameScreenshot(window_, taken);

  const QString path = screenshotFolder() + QStringLiteral("/Vintra-2024-03-05 07_08_09.045.png");
  ASSERT_TRUE(screenshot.saved);
  EXPECT_EQ(screenshot.path, path);
  EXPECT_EQ(ScreenshotSavedText(screenshot), QStringLiteral("Đã lưu ảnh Vintra-2024-03-05 07_08_09.045.png"));
  const QImage saved(path, "PNG");
  ASSERT_FALSE(saved.isNull()) << path.toStdString();
  EXPECT_EQ(saved.size(), pictureSize());
  EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::green));
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), pictureSize());
  EXPECT_EQ(copied.pixelColor(10, 0), QColor(Qt::blue));
}

TEST_F(ScreenshotTest, AFailedSaveLeavesTheClipboardAsItWas) {
  struct Case {
    const char* name;
    bool vintraIsAFile;  // otherwise the folder is missing
  };
  for (const Case& failure : {Case{"Vintra is a file", true}, Case{"no Vintra folder", false}}) {
    SCOPED_TRACE(failure.name);
    if (failure.vintraIsAFile) {
      QFile plain(screenshotFolder());
      ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    const GameScreenshot screenshot = TakeGameScreenshot(window_);
    EXPECT_FALSE(screenshot.saved);
    EXPECT_EQ(ScreenshotNotSavedText(screenshot),
              QStringLiteral("Không lưu được ảnh chụp màn hình vào thư mục ") + screenshotFolder() + u'.');
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    // Clears the plain file away, so the second case finds neither file nor folder. In that case
    // there is nothing to remove.
    QFile::remove(screenshotFolder());
  }
}

}  // namespace
}  // namespace vintra

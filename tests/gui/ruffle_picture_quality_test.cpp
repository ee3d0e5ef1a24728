#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <memory>

#include "codec/flash_packet.h"
#include "game/tool_module_calls.h"
#include "gui/ruffle_players_suite.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// The quality probe movie, which reports the quality its stage plays at, in the real Ruffle host.
class RufflePictureQualityTest : public RufflePlayersSuite {
 protected:
  void Play(const QString& quality) {
    window_.resize(200, 200);
    control_ = NewPlayer(&window_);
    control_->SetOnFlashCall([this](const QString& request) { requests_.append(request); });
    control_->SetBounds({0, 0, 200, 200});
    control_->SetAllowScriptAccess(QStringLiteral("always"));
    control_->SetQuality2(quality);
    QFile movie(QStringLiteral(VINTRA_QUALITY_PROBE_MOVIE));
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    window_.show();
    control_->LoadMovie(0, movie.readAll());
    control_->Play();
  }

  // Waits until the movie's last report names `quality` ("LOW", "MEDIUM" or "HIGH").
  bool WaitForQuality(const QString& quality) {
    return ProcessEventsUntil(
        [&] {
          if (requests_.isEmpty()) return false;
          TFlashPacket report = TFlashPacket::FromXML(requests_.last());
          return report.InvokeName == kToolPrintLog &&
                 report.GetString() == QStringLiteral("quality") && report.GetString() == quality;
        },
        std::chrono::seconds(60));
  }

  QWidget window_;
  std::unique_ptr<FlashPlayerControl> control_;
  QStringList requests_;
};

TEST_F(RufflePictureQualityTest, TheMoviePlayingTakesEachNewQuality) {
  Play(QStringLiteral("low"));
  ASSERT_TRUE(WaitForQuality(QStringLiteral("LOW")));
  const std::pair<const char*, const char*> changes[] = {
      {"high", "HIGH"}, {"low", "LOW"}, {"medium", "MEDIUM"}, {"medium", "MEDIUM"}, {"HIGH", "HIGH"}};
  for (const auto& [name, stageQuality] : changes) {
    control_->SetQuality2(QString::fromLatin1(name));
    EXPECT_TRUE(WaitForQuality(QString::fromLatin1(stageQuality))) << name;
  }
  // Each change was reported once: a quality the movie plays at already is not set again.
  EXPECT_EQ(requests_.size(), 5);
}

// A quality asked for before the movie has started is the one it plays at.
TEST_F(RufflePictureQualityTest, AQualitySetWhileTheMovieLoadsIsTheOneItPlaysAt) {
  Play(QStringLiteral("low"));
  control_->SetQuality2(QStringLiteral("high"));
  EXPECT_TRUE(WaitForQuality(QStringLiteral("HIGH")));
}

}  // namespace
}  // namespace vintra

/*
 * Checks how player settings turn into the JSON options given to Ruffle, and how quality numbers
 * and names are read. Each option test fills a FlashPlayerSettings and reads single options
 * through Option, which turns them into text so that strings, booleans and null can be compared
 * alike.
 */
#include "gui/flash_player/ruffle_load_options.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace vintra {
namespace {

QString Option(const FlashPlayerSettings& settings, const char* name) {
  const QJsonValue value = RuffleLoadOptions(settings, QUrl(QStringLiteral("vintra-player://player/movie/1")))
                               .value(QLatin1String(name));
  // A string is returned bare. Other values go into a one-element array, since a QJsonDocument
  // holds only an array or an object: true reads [true]. A missing option and a null one both read
  // [null].
  return value.isString() ? value.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

TEST(RuffleLoadOptionsTest, TheGameWindowsSettingsBecomeRuffleOptions) {
  FlashPlayerSettings settings;
  settings.allowScriptAccess = QStringLiteral("always");
  settings.wmode = QStringLiteral("Direct");
  settings.flashVars = QStringLiteral("user=Người chơi&key=k");
  settings.backgroundColour = QStringLiteral("ffcccc");
  settings.quality = QStringLiteral("low");
  EXPECT_EQ(Option(settings, "url"), QStringLiteral("vintra-player://player/movie/1"));
  EXPECT_EQ(Option(settings, "parameters"), settings.flashVars);
  EXPECT_EQ(Option(settings, "allowScriptAccess"), QStringLiteral("[true]"));
  EXPECT_EQ(Option(settings, "wmode"), QStringLiteral("direct"));
  EXPECT_EQ(Option(settings, "backgroundColor"), QStringLiteral("#ffcccc"));
  EXPECT_EQ(Option(settings, "quality"), QStringLiteral("low"));
  EXPECT_EQ(Option(settings, "contextMenu"), QStringLiteral("on"));
  EXPECT_EQ(Option(settings, "openUrlMode"), QStringLiteral("allow"));
}

TEST(RuffleLoadOptionsTest, WhatThePlayerCannotUseIsLeftToItsDefaults) {
  FlashPlayerSettings settings;
  settings.allowScriptAccess = QStringLiteral("sameDomain");
  // Unlike ffcccc, which becomes #ffcccc, this text is no hex colour, so no background colour is
  // passed on.
  settings.backgroundColour = QStringLiteral("red; background: url(x)");
  settings.standardMenu = false;
  EXPECT_EQ(Option(settings, "allowScriptAccess"), QStringLiteral("[false]"));
  EXPECT_EQ(Option(settings, "backgroundColor"), QStringLiteral("[null]"));
  EXPECT_EQ(Option(settings, "contextMenu"), QStringLiteral("off"));
}

// 0 and 2 give low, 1 and 3 give high; 4 is out of range and gives an empty string, as does the
// unknown name ultra. A known name comes back in lower case.
TEST(RuffleLoadOptionsTest, QualityNumbersAndNames) {
  EXPECT_EQ(QualityName(0), QStringLiteral("low"));
  EXPECT_EQ(QualityName(1), QStringLiteral("high"));
  EXPECT_EQ(QualityName(2), QStringLiteral("low"));
  EXPECT_EQ(QualityName(3), QStringLiteral("high"));
  EXPECT_EQ(QualityName(4), QString());
  EXPECT_EQ(KnownQualityName(QStringLiteral("Medium")), QStringLiteral("medium"));
  EXPECT_EQ(KnownQualityName(QStringLiteral("ultra")), QString());
}

}  // namespace
}  // namespace vintra

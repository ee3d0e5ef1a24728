/*
 * Draws a random text and renders it as an SVG picture. The text and the picture are made
 * separately, so the same text can be drawn again, with new random shifts, turns and lines each
 * time.
 */
#include "service/sandbox/captcha.h"

#include <QRandomGenerator>

namespace vintra::service {

namespace {

constexpr QStringView kAlphabet = u"23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kShortest = 4;
constexpr int kLongest = 5;
constexpr int kNoiseLines = 4;
constexpr int kWidth = 160;
constexpr int kHeight = 60;
constexpr int kFirstX = 16;
// With five characters the last one starts at 16 + 4 * 28 = 128, which leaves 32 of the 160 pixels
// for its glyph.
constexpr int kCharacterStep = 28;
constexpr int kBaseline = 40;
constexpr int kLargestJump = 6;   // pixels up or down from the baseline
constexpr int kLargestTurn = 20;  // degrees either way

int Between(int lowest, int highest) {
  // bounded() leaves out its upper end, so 1 is added to make both ends possible: Between(4, 5)
  // asks for bounded(4, 6) and gives 4 or 5.
  return QRandomGenerator::system()->bounded(lowest, highest + 1);
}

}  // namespace

QString NewCaptchaText() {
  const int length = Between(kShortest, kLongest);
  QString text;
  for (int index = 0; index < length; ++index) {
    text.append(kAlphabet[Between(0, static_cast<int>(kAlphabet.size()) - 1)]);
  }
  return text;
}

QByteArray CaptchaSvg(const QString& text) {
  QString svg = QStringLiteral(
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                    "viewBox=\"0 0 %1 %2\">\n"
                    "<rect width=\"100%\" height=\"100%\" fill=\"#f3efe4\"/>\n")
                    .arg(kWidth)
                    .arg(kHeight);
  for (int index = 0; index < text.size(); ++index) {
    const int x = kFirstX + index * kCharacterStep;
    const int y = kBaseline + Between(-kLargestJump, kLargestJump);
    // The turn is around the character's own start point (x, y), so it tilts in place instead of
    // swinging around the picture's corner.
    svg += QStringLiteral(
               "<text x=\"%1\" y=\"%2\" transform=\"rotate(%3 %1 %2)\" font-family=\"monospace\" "
               "font-size=\"30\" font-weight=\"bold\" fill=\"#3a3a6a\">%4</text>\n")
               .arg(x)
               .arg(y)
               .arg(Between(-kLargestTurn, kLargestTurn))
               .arg(QString(text[index]).toHtmlEscaped());
  }
  // Each line runs from the left edge to the right edge between two random heights, so it passes
  // across the whole text.
  for (int line = 0; line < kNoiseLines; ++line) {
    svg += QStringLiteral(
               "<line x1=\"0\" y1=\"%1\" x2=\"%2\" y2=\"%3\" stroke=\"#8a7f6a\" "
               "stroke-width=\"1.5\"/>\n")
               .arg(Between(0, kHeight))
               .arg(kWidth)
               .arg(Between(0, kHeight));
  }
  svg += QStringLiteral("</svg>\n");
  return svg.toUtf8();
}

}  // namespace vintra::service

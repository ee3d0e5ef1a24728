#pragma once

#include <QByteArray>
#include <QString>

namespace vintra::service {

// A new random captcha text: 4 or 5 capital letters and digits, leaving out those that are
// easily mistaken for one another (0/O, 1/I).
QString NewCaptchaText();

// An SVG picture (self-contained, no outside fonts or images) of the text, each character
// turned a little and crossed by a few noise lines.
QByteArray CaptchaSvg(const QString& text);

}  // namespace vintra::service

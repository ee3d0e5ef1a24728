#pragma once

#include <QString>

class QWidget;

namespace vintra {

// Shows a short notice over the bottom-left corner of `over` for a few seconds. It takes neither
// the focus nor a click, so the game goes on under it; a newer notice replaces the one showing.
void ShowPassingNotice(QWidget& over, const QString& text);

}  // namespace vintra

#pragma once

class QWidget;

namespace vintra {

// Moves the window to the middle of the first monitor (CentredPosition), as it is sized now.
// Without a monitor it stays where it is.
void CentreOnFirstScreen(QWidget& window);

}  // namespace vintra

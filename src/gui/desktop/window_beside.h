#pragma once

class QWidget;

namespace vintra {

// Moves a top-level window beside `anchor`'s window, on the anchor's screen (PositionBeside). The
// window system is taken to draw a frame like the anchor's around it.
void PlaceWindowBeside(QWidget& window, const QWidget& anchor);

}  // namespace vintra

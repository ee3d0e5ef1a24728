#pragma once

class QWebEngineView;

namespace vintra {

// Keeps a player's movie playing while its window is minimised. The browser engine stops the
// animation frames of a page it is told is hidden, and Ruffle plays a movie frame by frame from
// them, so a minimised game window would stop its game: its timers, and the reading of its
// sockets, with them the automation and the game server's heartbeats. The view and its drawing
// surface are therefore not told of the hide that minimising sends; the window system shows
// nothing of a minimised window meanwhile. A window that is really hidden (closed) is told as
// usual, and so is a covered one, which is never hidden. Lives as long as the view.
void KeepPlayingWhileMinimised(QWebEngineView& view);

}  // namespace vintra

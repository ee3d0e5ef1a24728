#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace vintra {

// One Flash player placed in a window: the settings a movie is played with, the movie itself, and
// the two directions of the movie's script calls, both as <invoke> request texts. Settings apply
// to the next movie loaded. Quality low, medium and high also changes the movie playing; best
// applies to the next movie only. Use on the UI thread.
class FlashPlayerControl {
 public:
  // Receives the request text of each call the movie makes to its host.
  using FlashCallHandler = std::function<void(const QString& request)>;

  virtual ~FlashPlayerControl() = default;

  // Where the player sits in its owner's client area (left, top, width, height).
  virtual void SetBounds(const QRect& bounds) = 0;
  // "always", "sameDomain" or "never": whether the movie may call its host.
  virtual void SetAllowScriptAccess(const QString& access) = 0;
  // "Window", "Opaque", "Transparent", "Direct" or "GPU", in any letter case.
  virtual void SetWMode(const QString& mode) = 0;
  // Whether a right click shows a menu at all, and whether that is the player's standard one.
  virtual void SetMenu(bool shown) = 0;
  virtual void SetStandartMenu(bool standard) = 0;
  // The movie's start-up variables, "name=value&name=value".
  virtual void SetFlashVars(const QString& flashVars) = 0;
  // Background colour as six hexadecimal digits, "ffcccc".
  virtual void SetBGColor(const QString& colour) = 0;
  // Picture quality: 0 low, 1 high, 2 automatic low, 3 automatic high ...
  virtual void SetQuality(int quality) = 0;
  // ... or by name: "low", "medium", "high" or "best".
  virtual void SetQuality2(const QString& quality) = 0;
  // The handler of the movie's calls; an empty handler detaches it. Calls arrive on the UI thread.
  virtual void SetOnFlashCall(FlashCallHandler handler) = 0;
  // Starts playing the movie given by its bytes in layer 0, the only layer there is; other layers
  // raise PlayerError. The bytes stay in memory.
  virtual void LoadMovie(int layer, const QByteArray& movie) = 0;
  // Resumes a paused movie.
  virtual void Play() = 0;
  // Calls a function the movie exported, given as an <invoke> request text. Calls run in the
  // order they were made; the movie's answer is not returned.
  virtual void CallFunction(const QString& request) = 0;
};

// The Flash player of the whole process: its code, set once at start, and the controls that run
// it. The program installs the real player; tests install a scripted double.
class FlashPlayers {
 public:
  virtual ~FlashPlayers() = default;

  // Takes the player code from the folder given. Raises FileError when it is missing or cannot
  // be read; no control can play without it.
  virtual void SetPlayerCode(const QString& folder) = 0;
  // A new player owned by `owner`, the window it is shown in, and deleted with the control.
  virtual std::unique_ptr<FlashPlayerControl> CreateControl(QObject* owner) = 0;
  // Whether a game window is about to open: players that can prepare one in advance (its page and
  // player code) keep one ready while `ready` holds, so the next control only loads its movie,
  // and give it back when it no longer does. Players that cannot prepare ignore it.
  virtual void KeepPlayerReady(bool ready) { static_cast<void>(ready); }
};

// The players the process uses. Until some are installed, controls play nothing and only log.
FlashPlayers& flashPlayers();

// Replaces the process's players; returns the previous ones. Null installs the logging default.
// Swap only while no window holds a control.
std::unique_ptr<FlashPlayers> installFlashPlayers(std::unique_ptr<FlashPlayers> players);

}  // namespace vintra

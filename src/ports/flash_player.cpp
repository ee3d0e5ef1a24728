#include "ports/flash_player.h"

#include "base/log.h"
#include "ports/replaceable_port.h"

namespace vintra {
namespace {

// Without a player a movie can only leave a trace in the log.
class SilentPlayerControl final : public FlashPlayerControl {
 public:
  void SetBounds(const QRect&) override {}
  void SetAllowScriptAccess(const QString&) override {}
  void SetWMode(const QString&) override {}
  void SetMenu(bool) override {}
  void SetStandartMenu(bool) override {}
  void SetFlashVars(const QString&) override {}
  void SetBGColor(const QString&) override {}
  void SetQuality(int) override {}
  void SetQuality2(const QString&) override {}
  // The handler is dropped: with no movie running, nothing would ever call it.
  void SetOnFlashCall(FlashCallHandler) override {}
  void LoadMovie(int, const QByteArray& movie) override {
    VtLog(QStringLiteral("No Flash player: a movie of %1 bytes is not played").arg(movie.size()));
  }
  void Play() override {}
  void CallFunction(const QString&) override {}
};

class SilentPlayers final : public FlashPlayers {
 public:
  void SetPlayerCode(const QString&) override {}
  // The owner goes unused, so the returned pointer alone decides how long the control lives.
  std::unique_ptr<FlashPlayerControl> CreateControl(QObject*) override {
    return std::make_unique<SilentPlayerControl>();
  }
};

ReplaceablePort<FlashPlayers, SilentPlayers>& port() {
  static ReplaceablePort<FlashPlayers, SilentPlayers> players;
  return players;
}

}  // namespace

FlashPlayers& flashPlayers() { return port().get(); }

std::unique_ptr<FlashPlayers> installFlashPlayers(std::unique_ptr<FlashPlayers> players) {
  return port().install(std::move(players));
}

}  // namespace vintra

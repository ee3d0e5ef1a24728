#pragma once

#include <QString>
#include <functional>

#include "codec/json_lookup.h"

namespace vintra {

// What the flash-sale window asks of a game window: the tool module's events, the compact size
// and the game speed.
class FlashSaleTarget {
 public:
  virtual ~FlashSaleTarget() = default;

  // Sends one event to the tool module.
  virtual void SendPacket(const QString& eventName, Json eventData) = 0;
  // Shrinks the window to its compact size, and gives it back its full size.
  virtual void MiniSize() = 0;
  virtual void RestoreSize() = 0;
  // Sets the game speed (and marks the speed command it matches), and tells the speed last set.
  virtual void cheatSpeedApply(double value) = 0;
  virtual double CurrentSpeed() const = 0;
};

// Gives, at the moment of each click, the game window the flash-sale window acts on (the most
// recently created one), or null when there is none.
using FlashSaleTargetSource = std::function<FlashSaleTarget*()>;

}  // namespace vintra

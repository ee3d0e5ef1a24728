#pragma once

#include <QString>

namespace vintra {

// Moves what the service keeps for a former device id of this machine (the saved-account list, in
// its order, and the boss configurations) to the key of the current one, and takes each item off
// the former key once the current key holds it. A change of device id so loses nothing the player
// saved, and the former id, which other users of the machine may work out, no longer leads to it.
// Runs on the calling thread. Never raises: a failed step is logged and leaves what it concerned
// where it was.
void MoveServiceData(const QString& formerDeviceId, const QString& key);

}  // namespace vintra

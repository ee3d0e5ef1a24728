#pragma once

#include <QByteArray>
#include <QString>

namespace vintra {

// Vintra's device id for a machine, from the machine's 16-byte id: HMAC-SHA256 keyed by the
// machine id over Vintra's own fixed 16-byte application id, the first 16 bytes of the result
// made a version-4 UUID, written as a 36-character upper-case GUID without braces. The raw machine
// id is meant to stay on the machine; this one reveals nothing of it, is the same on every run,
// and differs from what any other program derives from the same machine id.
QString DeviceIdFromMachineId(const QByteArray& machineId);

}  // namespace vintra

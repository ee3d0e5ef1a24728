#pragma once

#include <QByteArray>
#include <QString>

namespace vintra {

// Vintra's device id for a machine and its user: HMAC-SHA256 keyed by the user's secret (random
// bytes kept owner-only in the user's Vintra folder) over the machine's 16-byte id followed by
// Vintra's own fixed 16-byte application id; the first 16 bytes of the result made a version-4
// UUID, written as a 36-character upper-case GUID without braces. Only the user can work it out
// (the machine id alone is readable by everyone), it stays bound to the machine, it is the same on
// every run, and it reveals nothing of the machine id.
QString DeviceIdFromMachineAndUser(const QByteArray& machineId, const QByteArray& userSecret);

// The device id earlier versions derived from the machine id alone (HMAC-SHA256 keyed by the
// machine id over the application id, made a GUID the same way). Anyone on the machine can work it
// out, so it only serves to recognise the data those versions wrote.
QString DeviceIdFromMachineId(const QByteArray& machineId);

}  // namespace vintra

#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace vintra {

// The cache-busting value every launcher page address carries as "t": the whole number of
// milliseconds from 30 December 1899 00:00 to the given wall-clock time, both read as local
// times (the time zone plays no part).
qint64 PageTimeValue(const QDateTime& localTime);

// The value for the current local time.
qint64 CurrentPageTimeValue();

}  // namespace vintra

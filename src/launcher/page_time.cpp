/*
 * Turns a wall-clock time into the number that page addresses carry.
 */
#include "launcher/page_time.h"

namespace vintra {

namespace {

constexpr qint64 kMillisecondsPerDay = 24LL * 60 * 60 * 1000;

}  // namespace

qint64 PageTimeValue(const QDateTime& localTime) {
  static const QDate kEpoch(1899, 12, 30);
  // 31 December 1899 00:00:01 gives 1 * 86,400,000 + 1,000 = 86,401,000.
  return kEpoch.daysTo(localTime.date()) * kMillisecondsPerDay +
         localTime.time().msecsSinceStartOfDay();
}

qint64 CurrentPageTimeValue() { return PageTimeValue(QDateTime::currentDateTime()); }

}  // namespace vintra

/*
 * Copies the format in one left-to-right scan, replacing directives as it meets them; inserted
 * arguments are not scanned again, so a "%s" inside one stays.
 */
#include "base/format_text.h"

namespace vintra {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString FormatText(const QString& format, const QStringList& arguments) {
  QString result;
  result.reserve(format.size() + 16 * arguments.size());
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c != u'%' || i + 1 >= format.size()) {
      result += c;
      continue;
    }
    if (format[i + 1] == u'%') {
      result += u'%';
      ++i;
      continue;
    }
    // Optional "N:" picks the argument by index.
    qsizetype j = i + 1;
    qsizetype index = next;
    if (isDigit(format[j])) {
      qsizetype k = j;
      while (k < format.size() && isDigit(format[k])) ++k;
      if (k < format.size() && format[k] == u':') {
        index = format.mid(j, k - j).toLongLong();
        j = k + 1;
      }
    }
    // With arguments a, b, c, "%1:s %s" gives "b c", because the indexed directive moves next to
    // 2. When the test fails, just the percent sign is copied and the scan carries on with the
    // character after it.
    if (j < format.size() && (format[j] == u's' || format[j] == u'd') && index < arguments.size()) {
      result += arguments[index];
      next = index + 1;
      i = j;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace vintra

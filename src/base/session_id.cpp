/*
 * A function-local static holds the identifier, so threads racing on the first call still get the
 * same text.
 */
#include "base/session_id.h"

#include <QUuid>

namespace vintra {

QString SessionId() {
  static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  return id;
}

}  // namespace vintra

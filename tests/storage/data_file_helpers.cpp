/*
 * Enciphers and deciphers single lines with the codec and the data pair directly, so storage tests
 * can prepare and check files without the storage code.
 */
#include "storage/data_file_helpers.h"

#include "base/settings.h"
#include "codec/text_cipher.h"
#include "support/file_folder.h"

namespace vintra::test {

QByteArray EncipheredLine(const QString& text) {
  return EncryptText(text, Settings::instance().dataPair()).toLatin1() + "\r\n";
}

QString DecipheredFirstLine(const QString& path) {
  const QByteArray line = ReadBytes(path).split('\r').first();
  return DecryptText(QString::fromLatin1(line), Settings::instance().dataPair());
}

}  // namespace vintra::test

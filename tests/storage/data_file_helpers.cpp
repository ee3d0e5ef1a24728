#include "storage/data_file_helpers.h"

#include <gtest/gtest.h>

#include <QFile>

#include "base/settings.h"
#include "codec/text_cipher.h"

namespace vintra::test {

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

QByteArray EncipheredLine(const QString& text) {
  return EncryptText(text, Settings::instance().dataPair()).toLatin1() + "\r\n";
}

QString DecipheredFirstLine(const QString& path) {
  const QByteArray line = ReadBytes(path).split('\r').first();
  return DecryptText(QString::fromLatin1(line), Settings::instance().dataPair());
}

}  // namespace vintra::test

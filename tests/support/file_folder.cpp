/*
 * Reads and writes whole files for tests through gtest assertions; a failed write ends only
 * WriteBytes, so WriteFile still gives back the path and the test goes on, marked as failed.
 */
#include "support/file_folder.h"

#include <QFile>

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

QString FileFolderTest::WriteFile(const QString& name, const QByteArray& content) const {
  const QString path = FilePath(name);
  WriteBytes(path, content);
  return path;
}

}  // namespace vintra::test

#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vintra::test {

// Raw file access for tests; a file that cannot be written or read fails the test.
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// A test with a temporary folder of its own, removed with everything in it after the test.
class FileFolderTest : public testing::Test {
 protected:
  // The path of the file of that name in the folder.
  QString FilePath(const QString& name) const { return folder_.filePath(name); }
  // Writes the bytes to the file of that name in the folder and gives its path.
  QString WriteFile(const QString& name, const QByteArray& content) const;

  QTemporaryDir folder_;
};

}  // namespace vintra::test

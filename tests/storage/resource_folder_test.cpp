#include "storage/resource_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vintra {
namespace {

void WriteFile(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("left behind");
}

// A run killed while it downloads leaves its download beside the file; the next download of that
// file removes it, but never the download another Vintra is still writing, nor anything else.
TEST(ResourceFolderTest, ANewDownloadRemovesAbandonedOnesOfItsFileOnly) {
  const QTemporaryDir vintraFolder;
  const QDir folder(vintraFolder.path());
  const QStringList kept{"movie.bin", "movie.bin.0123abcd.download.txt",
                         "other.bin.0123abcd.download", "movie.bin.download",
                         "movie.bin.0123ABCD.download"};
  for (const QString& name : kept) WriteFile(folder.filePath(name));
  WriteFile(folder.filePath("movie.bin.0123abcd.download"));

  std::optional<ResourceFolder> running = ResourceFolder::open(folder.path(), "movie.bin");
  ASSERT_TRUE(running);
  running->createDownload().write("still running");
  std::optional<ResourceFolder> next = ResourceFolder::open(folder.path(), "movie.bin");
  ASSERT_TRUE(next);
  next->createDownload();

  QStringList downloads = folder.entryList({"movie.bin.????????.download"}, QDir::Files);
  EXPECT_EQ(downloads.size(), 3) << downloads.join(u' ').toStdString();  // both runs' and 0123ABCD
  EXPECT_FALSE(downloads.contains("movie.bin.0123abcd.download"));
  for (const QString& name : kept) EXPECT_TRUE(folder.exists(name)) << name.toStdString();

  running->install();
  EXPECT_EQ(QFile(folder.filePath("movie.bin")).size(), QByteArray("still running").size());
}

}  // namespace
}  // namespace vintra

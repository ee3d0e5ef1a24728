#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "service/running_service.h"
#include "support/file_modes.h"

namespace vintra::service::test {
namespace {

// The data folder holds the database with every key and the certificate's private key.
TEST(ServiceDataFolderTest, IsOwnerOnlyWhetherNewOrLeftWiderByAnEarlierRun) {
  const ScopedUmask permissive(000);
  QTemporaryDir root;
  const QString fresh = root.filePath("new/data");
  const QString earlier = root.filePath("earlier");
  ASSERT_TRUE(QDir().mkpath(earlier));
  ASSERT_TRUE(SetPermissionBits(earlier, 0755));

  for (const QString& folder : {fresh, earlier}) {
    { RunningService service(folder); }
    EXPECT_EQ(PermissionBits(folder), 0700) << folder.toStdString();
  }
}

}  // namespace
}  // namespace vintra::service::test

/*
 * Checks on real files in temporary folders that the helpers leave folders at mode 0700 and files
 * at 0600, whatever the umask and the earlier mode were. The umask belongs to the whole process,
 * so the tests set it through ScopedUmask and give their starting files and folders explicit
 * modes.
 */
#include "base/owner_only_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "support/file_modes.h"

namespace vintra {
namespace {

QByteArray Content(const QString& path) {
  QFile file(path);
  // The marker keeps a file that cannot be opened from passing for an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(OwnerOnlyFileTest, FoldersAreMadeOwnerOnlyAndNarrowedButTheFoldersAboveAreLeftAlone) {
  // With umask 000 nothing is masked off, so the 0700 seen below must come from
  // MakeOwnerOnlyFolder itself; umask 077 would give the same mode without its help.
  const ScopedUmask permissive(000);
  QTemporaryDir root;
  ASSERT_TRUE(SetPermissionBits(root.path(), 0755));
  const QString above = root.filePath("above");
  ASSERT_TRUE(QDir().mkpath(above));
  ASSERT_TRUE(SetPermissionBits(above, 0755));

  EXPECT_TRUE(MakeOwnerOnlyFolder(above + "/new/deeper"));
  EXPECT_EQ(PermissionBits(above + "/new"), 0700) << "made on the way";
  EXPECT_EQ(PermissionBits(above + "/new/deeper"), 0700);
  EXPECT_EQ(PermissionBits(above), 0755) << "not Vintra's to narrow";

  ASSERT_TRUE(SetPermissionBits(above + "/new/deeper", 0777));
  EXPECT_TRUE(MakeOwnerOnlyFolder(above + "/new/deeper"));
  EXPECT_EQ(PermissionBits(above + "/new/deeper"), 0700) << "left wider by an earlier run";

  QFile file(root.filePath("file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A plain file is in the way, first as the target and then as its parent, so no folder can be
  // made.
  EXPECT_FALSE(MakeOwnerOnlyFolder(root.filePath("file")));
  EXPECT_FALSE(MakeOwnerOnlyFolder(root.filePath("file/below")));
}

TEST(OwnerOnlyFileTest, WrittenFilesAreOwnerOnlyWhateverTheUmaskAndTheOldFilesRights) {
  struct Case {
    mode_t umask;
    std::optional<int> oldBits;  // none: the file does not exist yet
  };
  const Case cases[] = {{022, std::nullopt}, {000, std::nullopt}, {022, 0644},
                        {000, 0666},         {000, 0777},         {077, 0604}};
  for (const Case& c : cases) {
    // to_string writes decimal: umask 022 appears as 18 and old mode 0644 as 420 in a failure
    // message.
    const std::string what = "umask " + std::to_string(c.umask) + ", old file " +
                             (c.oldBits ? std::to_string(*c.oldBits) : "none");
    QTemporaryDir folder;
    const QString replaced = folder.filePath("sub/replaced.vt");
    const QString appended = folder.filePath("appended.txt");
    // Without old bits the folder sub does not exist either, so ReplaceOwnerOnlyFile has to make
    // it on the way.
    if (c.oldBits) {
      ASSERT_TRUE(QDir().mkpath(folder.filePath("sub")));
      for (const QString& path : {replaced, appended}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old;") == 4);
        old.close();
        ASSERT_TRUE(SetPermissionBits(path, *c.oldBits));
      }
    }
    // Set only after the old files exist, so that it governs the writes under test and not their
    // preparation.
    const ScopedUmask mask(c.umask);

    ReplaceOwnerOnlyFile(replaced, "new");
    QFile log(appended);
    ASSERT_TRUE(OpenOwnerOnlyForAppend(log)) << what;
    log.write("added");
    log.close();

    EXPECT_EQ(PermissionBits(replaced), 0600) << what;
    EXPECT_EQ(PermissionBits(appended), 0600) << what;
    EXPECT_EQ(Content(replaced), "new") << what;
    EXPECT_EQ(Content(appended), c.oldBits ? "old;added" : "added") << what;
  }
}

}  // namespace
}  // namespace vintra

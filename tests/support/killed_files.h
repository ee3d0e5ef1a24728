#pragma once

// The files that tests/programs/kill_write_loop writes over and over until it is killed, one kind
// per run, and the names they have inside its folders.
namespace vintra::test::killed_files {

// The data file, written by TResourceManager::Save.
inline constexpr char kDataFile[] = "data-file";
// The account file of kAccountName, written by TAccountConfig::Save.
inline constexpr char kAccountFile[] = "account-file";
// The one-time copy of the data file that TResourceManager::Load makes.
inline constexpr char kDataBackup[] = "data-backup";
// A screenshot named kScreenshotFile, written by SaveScreenshotFile.
inline constexpr char kScreenshot[] = "screenshot";
// The game movie, installed through a ResourceFolder as the resource update does.
inline constexpr char kGameMovie[] = "game-movie";
// The service's SQLite database kDatabaseFile: the boss configuration kBossConfigId of the key
// of kDeviceId.
inline constexpr char kServiceDatabase[] = "service-database";

inline constexpr char kAccountName[] = "Người chơi";
inline constexpr char kScreenshotFile[] = "screenshot.png";
inline constexpr char kDatabaseFile[] = "service.sqlite";
inline constexpr char kDeviceId[] = "kill-test-device";
inline constexpr char kBossConfigId[] = "kill-test-boss";

}  // namespace vintra::test::killed_files

/*
 * Holds the program's shared configuration in one instance: the tool configuration, kept in the
 * enciphered data file, and four JSON values that are held in memory only. Accessors take lock_
 * and return JSON as copies, while the tool configuration is handed out as a shared pointer.
 * Loading or resetting swaps in a new object, so callers holding the old one keep it alive. The
 * cleaning methods pass the folders on to the free functions of the same names.
 */
#include "storage/resource_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/log.h"
#include "base/owner_only_file.h"
#include "base/settings.h"
#include "base/threads.h"
#include "codec/ascii_json.h"
#include "storage/config_tree.h"
#include "storage/data_paths.h"
#include "storage/delete_directory.h"
#include "storage/enciphered_file.h"
#include "storage/maintenance.h"

namespace vintra {

TResourceManager::TResourceManager() : FToolConfig(std::make_shared<TToolConfig>()) {}

TResourceManager& TResourceManager::Instance() {
  static TResourceManager instance;
  return instance;
}

// The lock covers the pointer, not the object behind it.
std::shared_ptr<TToolConfig> TResourceManager::ToolConfig() const {
  const std::lock_guard guard(lock_);
  return FToolConfig;
}

void TResourceManager::Load() {
  TransferData();
  // QFile::copy never overwrites: an existing backup stays as it is, and without a data file
  // there is nothing to copy. The copy takes the data file's rights, which an older version may
  // have left wider than the owner's.
  if (!QFile::exists(DataBackupFilePath()) && QFile::copy(DataFilePath(), DataBackupFilePath())) {
    QFile::setPermissions(DataBackupFilePath(), kOwnerOnly);
  }
}

void TResourceManager::TransferData() {
  MakeOwnerOnlyFolder(VintraFolder());
  std::shared_ptr<TToolConfig> loaded;
  try {
    const std::optional<QString> text =
        ReadEncipheredFile(DataFilePath(), Settings::instance().dataPair());
    // Without a data file or a first line the current configuration stays, whereas an Error while
    // reading or parsing replaces it with a fresh one.
    if (!text) return;
    loaded = TToolConfig::FromJsonText(*text);
  } catch (const Error&) {
    loaded = std::make_shared<TToolConfig>();
  }
  // Locked only for the swap, so other threads do not wait on file reading and parsing.
  const std::lock_guard guard(lock_);
  FToolConfig = std::move(loaded);
}

void TResourceManager::Save() {
  const std::shared_ptr<TToolConfig> config = ToolConfig();
  // This acts on the shared object, not on a copy, so other holders see the change as well.
  config->ClearAccounts();
  const QString path = DataFilePath();
  const QString text = QString::fromStdString(WriteAsciiJson(config->ToJson()));
  // The text is built beforehand and captured by value, so later changes to the configuration do
  // not reach this write.
  runOnUi([path, text] { WriteEncipheredFile(path, text, Settings::instance().dataPair()); });
}

void TResourceManager::ResetData() {
  // Only memory is reset here; the data file keeps its content until Save().
  AdoptData();
  if (QFileInfo::exists(AccountsFolder())) DeleteDirectory(AccountsFolder());
}

void TResourceManager::AdoptData() {
  auto fresh = std::make_shared<TToolConfig>();
  const std::lock_guard guard(lock_);
  FToolConfig = std::move(fresh);
}

Json TResourceManager::GetConfig(const QString& path, const Json& def) const {
  const std::lock_guard guard(lock_);
  // The pointer leads into FSystemConfig, so the value is copied while the lock is held.
  const Json* found = FindConfigPath(FSystemConfig, path);
  return found != nullptr ? *found : def;
}

void TResourceManager::SetConfig(const QString& path, const Json& value) {
  const std::lock_guard guard(lock_);
  StoreConfigPath(FSystemConfig, path, value);
}

Json TResourceManager::SysConfig() const {
  const std::lock_guard guard(lock_);
  return FSystemConfig;
}

Json TResourceManager::UIConfig() const {
  const std::lock_guard guard(lock_);
  return FUIConfig;
}

void TResourceManager::SetUIConfig(const Json& value) {
  const std::lock_guard guard(lock_);
  FUIConfig = value;
}

Json TResourceManager::ApiConfig() const {
  const std::lock_guard guard(lock_);
  return FApiConfig;
}

void TResourceManager::SetApiConfig(const Json& value) {
  const std::lock_guard guard(lock_);
  FApiConfig = value;
}

Json TResourceManager::Resources() const {
  const std::lock_guard guard(lock_);
  return FResources;
}

void TResourceManager::SetResources(const Json& value) {
  const std::lock_guard guard(lock_);
  FResources = value;
}

// Without the namespace qualifier this method would call itself.
void TResourceManager::DeleteDirectory(const QString& path) { vintra::DeleteDirectory(path); }

void TResourceManager::CleanTrash(int lastModified) {
  vintra::CleanTrash(VintraFolder(), lastModified);
}

// On Linux the Flash player keeps its data in hidden folders of the home folder.
void TResourceManager::CleanFlashCache() { vintra::CleanFlashCache(QDir::homePath()); }

void TResourceManager::CleanIECache() { vintra::CleanIECache(); }

void TResourceManager::CleanBrowserData() { vintra::CleanBrowserData(VintraFolder()); }

}  // namespace vintra

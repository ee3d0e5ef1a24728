#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "codec/json_lookup.h"
#include "storage/resource_progress.h"
#include "storage/tool_config.h"

namespace vintra {

// The keeper of Vintra's local state: the tool configuration stored in the data file, the
// in-memory configuration tree that start-up fills, the objects and resource list that the service
// session supplies, and the cleaning and update operations on Vintra's folders.
//
// The start-up worker, the UI thread and the script-bridge thread all reach it, so the tool
// configuration pointer and the JSON values sit behind one small lock and are handed out as
// copies. The data file is written on the UI thread only.
class TResourceManager {
 public:
  // The initial state: a new tool configuration, empty objects, no resources, IsLasted true.
  TResourceManager();
  TResourceManager(const TResourceManager&) = delete;
  TResourceManager& operator=(const TResourceManager&) = delete;

  // The process's instance, made on first use.
  static TResourceManager& Instance();

  // The current tool configuration. TransferData and ResetData replace it wholesale, so fetch it
  // again rather than keeping an old one.
  std::shared_ptr<TToolConfig> ToolConfig() const;

  // Reads the data file (TransferData), then copies it to the backup unless a backup already
  // exists. The backup is never overwritten and never read; a new one is owner-only.
  void Load();
  // Creates Vintra's folder. A missing data file or an empty first line leaves ToolConfig as it
  // is; a readable one replaces it; an unreadable one (damaged, not a JSON object, a member of
  // another kind) gives a new configuration. Nothing is reported. Runs on the calling thread.
  void TransferData();
  // Empties the account cache on the calling thread, then writes the data file on the UI thread:
  // at once when called there, otherwise queued (the caller does not wait). The content is the
  // configuration at the call. The file is replaced atomically: one enciphered line and CR LF. A
  // write error raises FileError on the UI thread; from a queued write it reaches the event loop,
  // where the application's notify override hands it to the error handler.
  void Save();
  // A new tool configuration (this machine's device id, empty cache), and the account files
  // folder deleted. The data file stays until the next Save.
  void ResetData();
  // A new tool configuration as ResetData makes it, the account files kept: for data an earlier
  // Vintra wrote on this machine under its former device id.
  void AdoptData();

  // The configuration tree, addressed by "/"-separated paths (see config_tree.h). Both work on the
  // tree under the lock; GetConfig returns a copy of the value found, or `def` when the path names
  // nothing.
  Json GetConfig(const QString& path, const Json& def) const;
  void SetConfig(const QString& path, const Json& value);
  // A copy of the whole tree.
  Json SysConfig() const;

  // The "ui" and "api" objects of the service session.
  Json UIConfig() const;
  void SetUIConfig(const Json& value);
  Json ApiConfig() const;
  void SetApiConfig(const Json& value);

  // The game resource list of the service session: an array of {name, hash, url}, or null.
  Json Resources() const;
  void SetResources(const Json& value);

  // Deletes a folder with all its content, logged; nothing is reported.
  void DeleteDirectory(const QString& path);

  // The cleaning operations of Vintra's and the Flash player's folders (see maintenance.h).
  void CleanTrash(int lastModified);
  void CleanFlashCache();
  void CleanIECache();
  void CleanBrowserData();

  // False while a resource update runs (game_resource_update.h).
  std::atomic<bool> IsLasted{true};
  // Called on the UI thread when a resource update has finished; set and read on the UI thread.
  std::function<void()> OnUpdated;
  // Called on the UI thread as a resource update goes on; set on the UI thread before the update.
  std::function<void(const ResourceProgress&)> OnProgress;

 private:
  mutable std::mutex lock_;
  std::shared_ptr<TToolConfig> FToolConfig;
  Json FSystemConfig = Json::object();
  Json FUIConfig = Json::object();
  Json FApiConfig = Json::object();
  Json FResources;
};

}  // namespace vintra

#pragma once

#include <QString>

namespace vintra {

class TRemoteResourceManager;
class TResourceManager;

// The boss configuration pages' script object `bossApp`. Its methods may run on any thread (the
// script bridge calls them on its own); the configurations sit behind their lock, the edited id
// ("EditBossBuff" in the configuration tree) behind the resource manager's, and scripts reach the
// editor's page through the remote manager's consumers.
class TWorldBossConfigExtension {
 public:
  // On the process's managers.
  TWorldBossConfigExtension();
  // On managers of the caller's own, which must outlive it.
  TWorldBossConfigExtension(TRemoteResourceManager& remote, TResourceManager& resources);

  // Loads the list on the thread pool; it reaches the page as "load(...);".
  void loadConfigList();
  // Runs "loadConfig(...);" in the editor with the edited configuration, when there is one.
  void loadConfig();
  // The next edit is of a new configuration.
  void createConfig();
  // The next edit is of this id.
  void editConfig(const QString& id);
  // Asks the service to delete the id (it stays in the list until the next load) and logs
  // "send remove to server for item <id>".
  void removeConfig(const QString& id);
  // Takes the page's configuration {id?, name?, buffs?}: the id's configuration, or a new one
  // when the id is missing or unknown, gets the name (empty: "Cấu hình mới"); with a non-empty
  // buffs array it also gets those texts and is saved (save_config, remote). Text that is not
  // JSON counts as {}; JSON of another kind than an object raises JsonLookupError.
  void saveConfig(const QString& confJsonStr);

 private:
  TRemoteResourceManager& remote_;
  TResourceManager& resources_;
};

}  // namespace vintra

#pragma once

#include <QString>
#include <functional>

#include "codec/json_lookup.h"
#include "storage/resource_manager.h"
#include "storage/resource_progress.h"

namespace vintra {

// Brings the files named by the resource list ([{"name","hash","url"}]) up to date inside
// vintraFolder, on the calling thread; never raises; returns when every element has been handled.
// A file whose MD5 already equals "hash" (either case) is left alone; any other is downloaded
// beside its target and put in place only when the download's MD5 equals "hash", so a failed,
// partial or wrong download never replaces a file. Elements with a missing member, or a name that
// would leave the folder or land on Vintra's own files (ResourcePath), are logged and skipped.
// Folders are never created. Progress is reported when each element starts and as its data arrives.
void UpdateResourceFiles(const Json& resources, const QString& vintraFolder,
                         const std::function<void(const ResourceProgress&)>& progress);

// Brings the manager's resource files up to date on the thread pool. With no resources nothing
// happens. Otherwise IsLasted turns false at once; when every element has been handled, on the UI
// thread, IsLasted turns true, "All Resource Updated" is logged, and OnUpdated is called when set.
// Progress reaches OnProgress on the UI thread. The manager must outlive the update.
void UpdateGameResource(TResourceManager& resources);

}  // namespace vintra

#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "storage/json_lookup.h"

namespace vintra {

// Where an update stands: the element being handled (from 0) of how many, and the bytes of its
// download received so far and expected (-1 when the server does not say).
struct ResourceProgress {
  int index;
  int count;
  qint64 received;
  qint64 expected;
};

// Brings the files named by the resource list ([{"name","hash","url"}]) up to date inside
// vintraFolder, on the calling thread; never raises; returns when every element has been handled.
// A file whose MD5 already equals "hash" (either case) is left alone; any other is downloaded
// beside its target and put in place only when the download's MD5 equals "hash", so a failed,
// partial or wrong download never replaces a file. Elements with a missing member or a name that
// would leave the folder are logged and skipped. Folders are never created. Progress is reported
// when each element starts and as its data arrives.
void UpdateResourceFiles(const Json& resources, const QString& vintraFolder,
                         const std::function<void(const ResourceProgress&)>& progress);

}  // namespace vintra

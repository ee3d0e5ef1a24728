/*
 * Runs three cleaners in turn, the second over Vintra's folder with a 60-minute age limit, the
 * third over the user's home.
 */
#include "launcher/clean_command.h"

#include <QDir>

#include "storage/data_paths.h"
#include "storage/maintenance.h"

namespace vintra {

namespace {

constexpr int kLogAgeLimitMinutes = 60;

}  // namespace

void RunCleanCommand() {
  CleanIECache();
  CleanTrash(VintraFolder(), kLogAgeLimitMinutes);
  CleanFlashCache(QDir::homePath());
}

}  // namespace vintra

// Saves the data file and one account file over and over, each time with other content, until it
// is killed. Its data folder is Vintra inside $XDG_DATA_HOME; the account name is the first
// argument. Once both files have been saved, it prints "saving" so that the caller knows the
// loop runs.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "ports/linux_os_services.h"
#include "storage/account_config.h"
#include "storage/resource_manager.h"

namespace {

// The data file's content comes from the device id alone, so each round gets another one, of
// another length.
class ChangingDeviceId : public vintra::LinuxOsServices {
 public:
  QString deviceId() const override { return deviceId_; }
  void setRound(int round) {
    deviceId_ = QStringLiteral("device-%1;").arg(round).repeated(1 + round % 13);
  }

 private:
  QString deviceId_;
};

}  // namespace

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  if (application.arguments().size() != 2) {
    std::fputs("usage: save_loop ACCOUNT_NAME\n", stderr);
    return 2;
  }
  auto services = std::make_unique<ChangingDeviceId>();
  ChangingDeviceId& deviceIds = *services;
  vintra::installOsServices(std::move(services));
  const std::shared_ptr<vintra::TAccountConfig> account =
      vintra::TAccountConfig::Load(application.arguments()[1]);

  // Saves run on this thread, the UI thread, so each one is written before the call returns.
  for (int round = 0;; ++round) {
    deviceIds.setRound(round);
    vintra::TResourceManager manager;
    manager.Save();

    QStringList cookies;
    for (int i = 0; i < round % 17; ++i)
      cookies.append(QStringLiteral("c%1=%2;v").arg(i).arg(round));
    account->SetCookies(cookies);
    account->SetBossGoodsAmount(round);
    account->Save();

    if (round == 0) {
      std::puts("saving");
      std::fflush(stdout);
    }
  }
}

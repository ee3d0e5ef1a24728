#pragma once

#include <QTemporaryDir>
#include <memory>

#include "ports/os_services.h"

namespace vintra {

// Operating-system services for tests: the data and Documents folders are fresh temporary folders
// (removed with the fake), the device id and user name are fixed until a test sets them.
class FakeOsServices : public OsServices {
 public:
  QString dataFolder() const override { return dataFolder_.path(); }
  QString documentsFolder() const override { return documentsFolder_.path(); }
  QString deviceId() const override { return deviceId_; }
  QStringList formerDeviceIds() const override { return formerDeviceIds_; }
  QString userName() const override { return userName_; }

  void setDeviceId(const QString& deviceId) { deviceId_ = deviceId; }
  void setFormerDeviceIds(const QStringList& deviceIds) { formerDeviceIds_ = deviceIds; }
  void setUserName(const QString& userName) { userName_ = userName; }

 private:
  QTemporaryDir dataFolder_;
  QTemporaryDir documentsFolder_;
  QString deviceId_ = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
  QStringList formerDeviceIds_;
  QString userName_ = "tester";
};

// Installs a fresh FakeOsServices for the life of the guard, then puts the previous services back.
//   ScopedOsServices os;
//   os->setUserName("alice");
class ScopedOsServices {
 public:
  ScopedOsServices();
  ~ScopedOsServices();
  ScopedOsServices(const ScopedOsServices&) = delete;
  ScopedOsServices& operator=(const ScopedOsServices&) = delete;

  FakeOsServices& fake() { return *fake_; }
  FakeOsServices* operator->() { return fake_; }

 private:
  FakeOsServices* fake_;  // owned by the process-wide slot while installed
  std::unique_ptr<OsServices> previous_;
};

}  // namespace vintra

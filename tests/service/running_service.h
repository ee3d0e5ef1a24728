#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/process_settings.h"
#include "service/vintra_service.h"

namespace vintra::service::test {

// vintra-service running in this process on a free loopback port, serving on a thread of its
// own, for as long as the object lives. Its certificate is pinned for its origin and ApiBaseUrl
// points at it, so the launcher's client code talks to it as it would in the program (the
// previous process values come back afterwards). Starting another on the same data folder after
// stop() is a restart.
class RunningService {
 public:
  explicit RunningService(const QString& dataFolder, const QString& resourceFolder = QString());
  ~RunningService();
  RunningService(const RunningService&) = delete;
  RunningService& operator=(const RunningService&) = delete;

  QString origin() const { return origin_; }
  QString url(const QString& path) const { return origin_ + path; }
  QString certificateSha256() const { return service_->certificateSha256(); }

  // Stops serving (the destructor does it too); the access log is complete afterwards.
  void stop();
  std::string accessLog() const { return accessLog_.str(); }

 private:
  std::ostringstream accessLog_;
  std::unique_ptr<VintraService> service_;
  QString origin_;
  ProcessValues previousValues_;
  std::thread serving_;
};

// An answer as the launcher's HTTP client got it.
struct Answer {
  int status = 0;
  QByteArray body;
};

// A GET or POST with the launcher's HTTP client (certificates checked, the pin applied).
Answer Get(const QString& url);
Answer Post(const QString& url, const QByteArray& body);

}  // namespace vintra::service::test

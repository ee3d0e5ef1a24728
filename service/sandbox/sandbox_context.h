#pragma once

#include <QString>

#include "service/sandbox/sandbox_accounts.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// What the publisher sandbox's handlers share. The two hosts ("address:port") are set once their
// ports are known, before the first request.
struct SandboxContext {
  ServiceStore& store;
  SandboxAccounts& accounts;
  QString idHost;
  QString ssoHost;

  QString idAddress(const QString& pathAndQuery) const {
    return QStringLiteral("https://") + idHost + pathAndQuery;
  }
  QString ssoAddress(const QString& pathAndQuery) const {
    return QStringLiteral("https://") + ssoHost + pathAndQuery;
  }
};

// The cookie that carries a sandbox login session, and the one that names its account.
inline constexpr char kSessionCookie[] = "sandbox_session";
inline constexpr char kUserCookie[] = "sandbox_user";

}  // namespace vintra::service

#pragma once

#include <QString>

#include "base/settings.h"
#include "service/sandbox/sandbox_accounts.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// What the publisher sandbox's handlers share: the store, the accounts, the settings that hold the
// publisher's values (the ones the launcher sends), the two hosts ("address:port") and the game
// socket's address and port, which are set once their ports are known, before the first request.
struct SandboxContext {
  ServiceStore& store;
  SandboxAccounts& accounts;
  const Settings& settings;
  QString idHost;
  QString ssoHost;
  QString gameSocketAddress;
  int gameSocketPort = 0;

  QString idAddress(const QString& pathAndQuery) const {
    return QStringLiteral("https://") + idHost + pathAndQuery;
  }
  QString ssoAddress(const QString& pathAndQuery) const {
    return QStringLiteral("https://") + ssoHost + pathAndQuery;
  }
};

// The cookies of a login, with prefixes as real sites use them: the SSO host's own session, the ID
// host's session (the one the game-key page asks for) and the one that names the account.
inline constexpr char kSsoCookie[] = "__Secure-sandbox_sso";
inline constexpr char kSessionCookie[] = "__Host-sandbox_session";
inline constexpr char kUserCookie[] = "sandbox_user";

}  // namespace vintra::service

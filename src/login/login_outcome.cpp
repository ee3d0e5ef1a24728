/*
 * Judges a login by its final address alone, in a fixed order: error code, then host, then success
 * mark.
 */
#include "login/login_outcome.h"

#include "login/query_pairs.h"

namespace vintra {

TZingAPIResult LoginResultFromAddress(const QString& lastAddress, const QString& ssoHost) {
  const QList<QueryPair> pairs = SplitQueryPairs(lastAddress);
  // Comes first so that an error reported on the SSO host keeps its own meaning: err=2001 there is
  // WrongLogin, not CaptchaRequired.
  if (const std::optional<QString> err = QueryValue(pairs, QStringLiteral("err"))) {
    if (*err == QLatin1String("2001")) return TZingAPIResult::WrongLogin;
    if (*err == QLatin1String("2005")) return TZingAPIResult::CaptchaRequired;
    return TZingAPIResult::Unknown;
  }
  if (lastAddress.startsWith(QStringLiteral("https://") + ssoHost)) {
    return TZingAPIResult::CaptchaRequired;
  }
  // A missing `mess` also compares unequal, so it ends as Unknown.
  if (QueryValue(pairs, QStringLiteral("mess")) != QStringLiteral("succ")) {
    return TZingAPIResult::Unknown;
  }
  return TZingAPIResult::Success;
}

}  // namespace vintra

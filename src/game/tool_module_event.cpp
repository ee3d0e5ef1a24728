/*
 * Builds events whose data differ in shape: an object holding the password, an array of cookies,
 * and a bare string for the key.
 */
#include "game/tool_module_event.h"

namespace vintra {

ToolModuleEvent UnlockBagEvent(const QString& password) {
  Json data = Json::object();
  data["pwd"] = password.toStdString();
  return {QStringLiteral("unlockBag"), std::move(data)};
}

ToolModuleEvent ZingCookieEvent(const QStringList& cookies) {
  // Created as an array so that an empty cookie list gives [] and not null.
  Json list = Json::array();
  for (const QString& cookie : cookies) list.push_back(cookie.toStdString());
  return {QStringLiteral("initZingCookie"), std::move(list)};
}

ToolModuleEvent GameKeyEvent(const QString& key) {
  return {QStringLiteral("initGameKey"), key.toStdString()};
}

}  // namespace vintra

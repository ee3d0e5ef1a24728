#include "login/zing_manager.h"

#include "app/log.h"
#include "login/game_key.h"
#include "login/login_outcome.h"
#include "login/login_request.h"
#include "login/login_values.h"
#include "platform/message_box.h"
#include "platform/threads.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

namespace {

// Every cookie the exchange left, whatever its host, as name=value in the store's order.
QStringList CookieTexts(const TVintraIdHTTP& client) {
  QStringList texts;
  for (const HttpCookie& cookie : client.Cookies()) texts.append(cookie.name + u'=' + cookie.value);
  return texts;
}

void SaveAccount(const QString& name, const QStringList& cookies) {
  const std::shared_ptr<TAccountConfig> account =
      TResourceManager::Instance().ToolConfig()->GetAccount(name);
  account->SetCookies(cookies);
  account->Save();
  TRemoteResourceManager::Instance().AddAccount(name);
}

}  // namespace

TZingAPIResult TZingManager::LoginZing(const QString& username, const QString& password,
                                       const QString& captcha, bool save) {
  if (username.isEmpty() || password.isEmpty()) return TZingAPIResult::EmptyLogin;
  const QString name = username.toLower();
  const PublisherConfig config = CurrentPublisherConfig();

  TVintraIdHTTP client;
  PrepareLoginClient(client, config);
  try {
    client.PostForm(LoginPostAddress(config), LoginFormFields(name, password, captcha, config));
  } catch (const Error&) {
    return TZingAPIResult::ConnectionFail;
  }
  const QString lastAddress = client.LastUrl();
  VtLog(lastAddress);

  const TZingAPIResult result = LoginResultFromAddress(lastAddress, config.ssoHost);
  if (result != TZingAPIResult::Success) return result;
  ZingCookies = CookieTexts(client);
  ZingUsername = name;
  if (save) SaveAccount(name, ZingCookies);
  return TZingAPIResult::Success;
}

TZingAPIResult TZingManager::GetGameKey(const QString& server) {
  if (server.isEmpty()) return TZingAPIResult::UnknownServer;
  const PublisherConfig config = CurrentPublisherConfig();

  TVintraIdHTTP client;
  PrepareGameKeyClient(client, config, ZingCookies);
  Json answer;
  try {
    answer = ParseJson(client.Get(GameKeyAddress(config.idHost, server)).toStdString());
  } catch (const Error&) {
    return TZingAPIResult::ConnectionFail;
  }
  const GameKeyOutcome outcome = GameKeyOutcomeFromAnswer(answer);
  if (outcome.result == TZingAPIResult::Success) ZingGameKey = outcome.key;
  return outcome.result;
}

bool TZingManager::ParseResult(TZingAPIResult result) {
  if (result == TZingAPIResult::Success) return true;
  const QString message = ZingResultMessage(result);
  if (!message.isEmpty()) runOnUi([message] { messageBoxes().showPlain(message); });
  return false;
}

}  // namespace vintra

/*
 * Runs the login and game-key exchanges, each on a client of its own, and turns their endings into
 * results. Bad input is answered before any request, and an Error during the exchange becomes
 * ConnectionFail. ParseResult is the separate step that shows a failure to the user.
 */
#include "login/zing_manager.h"

#include "base/log.h"
#include "base/threads.h"
#include "login/game_key.h"
#include "login/login_outcome.h"
#include "login/login_request.h"
#include "ports/message_box.h"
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

// The account file is saved before the remote service is told of the account.
void SaveAccount(const QString& name, const QStringList& cookies) {
  const std::shared_ptr<TAccountConfig> account =
      TResourceManager::Instance().ToolConfig()->GetAccount(name);
  account->SetCookies(cookies);
  account->Save();
  TRemoteResourceManager::Instance().AddAccount(name);
}

}  // namespace

ZingLoginOutcome TZingManager::LoginZing(const QString& username, const QString& password,
                                         const QString& captcha, bool save) {
  if (username.isEmpty() || password.isEmpty()) return {TZingAPIResult::EmptyLogin, {}};
  const QString name = username.toLower();
  // One copy serves the whole exchange, so a SetPublisherConfig call midway cannot mix two sets of
  // values.
  const PublisherConfig config = CurrentPublisherConfig();

  TVintraIdHTTP client;
  PrepareLoginClient(client, config);
  try {
    client.PostForm(LoginPostAddress(config), LoginFormFields(name, password, captcha, config));
  } catch (const Error&) {
    return {TZingAPIResult::ConnectionFail, {}};
  }
  const QString lastAddress = client.LastUrl();
  VtLog(lastAddress);

  // The address where the exchange ended decides the result; the answer's body is not read.
  const TZingAPIResult result = LoginResultFromAddress(lastAddress, config.ssoHost);
  if (result != TZingAPIResult::Success) return {result, {}};
  const ZingLogin login{name, CookieTexts(client)};
  if (save) SaveAccount(login.username, login.cookies);
  return {TZingAPIResult::Success, login};
}

GameKeyOutcome TZingManager::GetGameKey(const QString& server, const QStringList& cookies) {
  if (server.isEmpty()) return {TZingAPIResult::UnknownServer, {}};
  const PublisherConfig config = CurrentPublisherConfig();

  TVintraIdHTTP client;
  PrepareGameKeyClient(client, config, cookies);
  Json answer;
  try {
    answer = ParseJson(client.Get(GameKeyAddress(config.idHost, server)).toStdString());
  } catch (const Error&) {
    return {TZingAPIResult::ConnectionFail, {}};
  }
  // Stays outside the try, so a JsonLookupError reaches the caller instead of becoming
  // ConnectionFail.
  return GameKeyOutcomeFromAnswer(answer);
}

bool TZingManager::ParseResult(TZingAPIResult result) {
  if (result == TZingAPIResult::Success) return true;
  const QString message = ZingResultMessage(result);
  // The message is captured by value because the box may open after this function has returned.
  if (!message.isEmpty()) runOnUi([message] { messageBoxes().showPlain(message); });
  return false;
}

}  // namespace vintra

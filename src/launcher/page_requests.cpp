/*
 * Builds the launcher's page loads as plain values and loads nothing itself. Pages under the UI
 * base address go through UiPage, which also settles the caption; the server selector comes from
 * the API base address and is put together directly.
 */
#include "launcher/page_requests.h"

#include <QUrl>

#include "base/format_text.h"
#include "base/process_settings.h"
#include "launcher/window_captions.h"

namespace vintra {

namespace {

// The encoded bytes are pure ASCII, so fromLatin1 loses nothing: "a&b" becomes "a%26b".
QString QueryValue(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

PageRequest UiPage(TMainState state, const QString& address,
                   PageRequest::Caption captionTiming = PageRequest::Caption::AfterLoadRequest) {
  // An Unchanged request carries an empty caption, which must not be shown as a title.
  const QString caption =
      captionTiming == PageRequest::Caption::Unchanged ? QString() : LauncherCaption();
  return {state, UiBaseUrl() + address, captionTiming, caption};
}

}  // namespace

PageRequest DashboardPage(qint64 t) {
  return UiPage(TMainState::Main, FormatText("/clientui/hybrid/index.html?t=%d", t));
}

PageRequest CloudPage(qint64 t) {
  return UiPage(TMainState::Main, FormatText("/clientui/hybrid/cloud.html?t=%d", t));
}

PageRequest LoginPage(qint64 t, const QString& err, const QString& username, const QString& save) {
  return UiPage(TMainState::LoginZing,
                FormatText("/clientui/hybrid/logingunny.html?t=%d&err=%s&username=%s&save=%s", t,
                           QueryValue(err), QueryValue(username), QueryValue(save)));
}

PageRequest LoginClonePage(qint64 t) {
  return UiPage(TMainState::LoginClone, FormatText("/clientui/hybrid/loginclone.html?t=%d", t),
                PageRequest::Caption::Unchanged);
}

PageRequest ServerSelectorPage(qint64 t, const QString& username) {
  // The account name goes into the caption only; the address does not carry it.
  return {TMainState::ServerSelect, ApiBaseUrl() + FormatText("/api/game-server?t=%d", t),
          PageRequest::Caption::BeforeLoadRequest, ServerSelectorCaption(username)};
}

}  // namespace vintra

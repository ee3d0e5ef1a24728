#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "launcher/main_state.h"

namespace vintra {

// One launcher page load, decided without a window: the state it sets, the address it requests
// and what happens to the caption.
struct PageRequest {
  enum class Caption { AfterLoadRequest, BeforeLoadRequest, Unchanged };

  TMainState state = TMainState::Main;
  QString url;
  Caption captionTiming = Caption::Unchanged;
  QString caption;  // the new caption, unless Unchanged
};

// The pages; `t` is the cache-busting value (page_time.h). The base addresses are the
// process-wide UiBaseUrl and ApiBaseUrl at the call.
PageRequest DashboardPage(qint64 t);
PageRequest CloudPage(qint64 t);
// The login page. err, username and save are percent-encoded in the address, so a name holding
// '&', '#' or '=' still arrives as one value.
PageRequest LoginPage(qint64 t, const QString& err, const QString& username, const QString& save);
PageRequest LoginClonePage(qint64 t);
// The server selector for the account; its caption is set before the load request.
PageRequest ServerSelectorPage(qint64 t, const QString& username);

}  // namespace vintra

/*
 * Builds a master form whose service addresses lead to the test's own server, and undoes that on
 * teardown. The constructor changes the process-wide values before it creates the form, and the
 * destructor restores them last. openLauncher must run before page(), which follows a pointer that
 * is null until then.
 */
#include "gui/launcher_fixture.h"

#include <QWebEngineView>

namespace vintra {

LauncherFixture::LauncherFixture() : profile_(std::make_unique<QWebEngineProfile>()) {
  ProcessValues values = previousValues_;
  values.UiBaseUrl = server_.origin();
  values.ApiBaseUrl = server_.origin();
  SetProcessValues(values);
  master_ = std::make_unique<TMasterForm>(profile_.get(),
                                          [this](int exitCode) { exitCodes_.push_back(exitCode); });
}

// The windows and their pages go before the profile.
LauncherFixture::~LauncherFixture() {
  master_.reset();
  profile_.reset();
  SetProcessValues(previousValues_);
}

TToolMain& LauncherFixture::openLauncher() {
  launcher_ = new TToolMain(profile_.get(), *master_);
  launcher_->Open();
  return *launcher_;
}

QWebEnginePage* LauncherFixture::page() const { return launcher_->MainBrowser()->page(); }

void LauncherFixture::servePage(const std::string& path, const std::string& body, int status) {
  // The handler runs after this call has returned, so it captures copies of the body and status.
  server_.on("GET", path, [body, status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, "text/html; charset=utf-8");
  });
}

std::vector<std::string> LauncherFixture::targetsOf(const std::string& path) const {
  std::vector<std::string> targets;
  for (const RecordedRequest& request : server_.requests()) {
    if (request.path == path) targets.push_back(request.target);
  }
  return targets;
}

}  // namespace vintra

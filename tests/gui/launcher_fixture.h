#pragma once

#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>
#include <vector>

#include "app/master_form.h"
#include "base/process_settings.h"
#include "gui/launcher_window/tool_main_window.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/https_test_server.h"
#include "support/recording_shell.h"

namespace vintra {

// A launcher window on a fresh browser profile, its master form recording how the process would
// end, and a small HTTPS server of the test's own standing in for the service (UiBaseUrl and
// ApiBaseUrl point at it, its certificate is pinned). The shell and the message boxes record.
class LauncherFixture : public testing::Test {
 protected:
  LauncherFixture();
  ~LauncherFixture() override;

  // Opens the launcher window (its creation loads the dashboard).
  TToolMain& openLauncher();
  QWebEnginePage* page() const;
  // Serves a page of the given body under the path.
  void servePage(const std::string& path, const std::string& body, int status = 200);
  // The targets (path and query) the server was asked for under the path, in order.
  std::vector<std::string> targetsOf(const std::string& path) const;

  ScopedOsServices os_;
  ScopedShell shell_;
  ScopedMessageBoxes boxes_;
  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  ProcessValues previousValues_ = CurrentProcessValues();
  std::vector<int> exitCodes_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<TMasterForm> master_;
  TToolMain* launcher_ = nullptr;  // owned by the master form
};

}  // namespace vintra

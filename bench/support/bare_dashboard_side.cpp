// The reference of the launcher's start: a bare browser view that shows the dashboard page, the
// way a browser would, and then calls the page's onloaded function as the launcher's state script
// does, so that the page asks the service for its account list. The view trusts the service's
// certificate by its SHA-256 fingerprint only, as the launcher does. Arguments: the dashboard's
// address, the service's origin and the certificate's fingerprint in hex. The platform is the
// environment's (QT_QPA_PLATFORM; offscreen when unset).
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

#include "gui/browser/browser_engine_output.h"
#include "gui/browser/browser_profile.h"
#include "launcher/launcher_size.h"
#include "net/tls_trust.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <dashboard address> <service address> <certificate sha256>\n",
                 argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // Chromium's sandbox refuses to run as root
  vintra::QuietBrowserEngineOutput();  // as quiet as the launcher, which costs nothing either way
  QApplication application(argc, argv);
  const QUrl dashboard(QString::fromLocal8Bit(argv[1]));
  const QString service = QString::fromLocal8Bit(argv[2]);
  const QString pinned = QString::fromLatin1(argv[3]);

  QWebEngineView view;
  QWebEnginePage* page = view.page();
  // The service's certificate is trusted as the launcher trusts it: by its pin, and nothing else.
  vintra::TlsTrust::pin(service, pinned);
  vintra::TrustPinnedCertificates(page);
  const QString onloaded =
      QStringLiteral("onloaded('bench', 'Vintra', '', 10, '%1');").arg(service);
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, onloaded](bool ok) {
    if (ok) page->runJavaScript(onloaded);
  });
  view.setFixedSize(vintra::kLauncherClientSize);
  view.show();
  view.load(dashboard);
  return QApplication::exec();
}

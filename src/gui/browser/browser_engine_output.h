#pragma once

namespace vintra {

// Keeps Chromium's expected chatter off the terminal. Each load from a service whose self-signed
// certificate is pinned first fails Chromium's own verification, which Chromium reports as errors
// ("No matching issuer found", "handshake failed ... net_error -202"), and a moment later the
// profile's certificate handler accepts the pinned certificate. To a reader those lines look like
// failures, so Chromium's log is cut down to fatal errors, and Qt WebEngine's start-up report (the
// "qt.webenginecontext" category) is left out. What really fails is reported by Vintra itself: a
// refused certificate and a failed load leave lines of Vintra's own. A --log-level given in
// QTWEBENGINE_CHROMIUM_FLAGS, or a rule in QT_LOGGING_RULES, still wins.
// Call before the browser engine starts, that is before the QApplication exists.
void QuietBrowserEngineOutput();

}  // namespace vintra

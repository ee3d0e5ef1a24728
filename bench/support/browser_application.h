#pragma once

#include <QByteArray>
#include <QString>

namespace vintra::bench {

// The application the browser benchmarks need, made once on first use (the shared main of the
// benchmark programs has none): offscreen, without Chromium's sandbox, which refuses to run as
// root, and with the Flash player scheme registered. It is kept until the process ends, since the
// browser engine does not start twice in one process.
void EnsureBrowserApplication();

// The whole file; the benchmark cannot go on without it.
QByteArray ReadFileOrAbort(const QString& path);

}  // namespace vintra::bench

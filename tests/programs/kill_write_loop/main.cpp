// Writes one kind of file that Vintra keeps, through Vintra's own writer, over and over until it
// is killed, so that a test can kill it at any point of a write:
//   kill_write_loop KIND FOLDER
// It first writes the two versions of the file as references, version A into FOLDER/A and
// version B into FOLDER/B, and then version A into FOLDER/live. It then prints "writing" and
// writes B, A, B, ... into FOLDER/live. The kinds are named in support/killed_files.h.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "programs/kill_write_loop/file_writers.h"

using vintra::test::Version;

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  const std::optional<vintra::test::WriteVersion> write =
      arguments.size() == 3 ? vintra::test::FileWriterOf(arguments[1]) : std::nullopt;
  if (!write) {
    std::fputs("usage: kill_write_loop KIND FOLDER\n", stderr);
    return 2;
  }
  const QDir folder(arguments[2]);
  for (const char* name : {"A", "B", "live"}) folder.mkpath(QLatin1String(name));
  (*write)(folder.filePath(QStringLiteral("A")), Version::A);
  (*write)(folder.filePath(QStringLiteral("B")), Version::B);
  const QString live = folder.filePath(QStringLiteral("live"));
  (*write)(live, Version::A);
  std::puts("writing");
  std::fflush(stdout);
  // Writes run on this thread, the UI thread, so each one is done before the call returns.
  for (;;) {
    (*write)(live, Version::B);
    (*write)(live, Version::A);
  }
}

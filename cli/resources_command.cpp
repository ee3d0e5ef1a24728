#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "codec/ascii_json.h"
#include "codec/md5.h"
#include "commands.h"

namespace vintra::cli {

namespace {

// Every file under the folder, as paths relative to it with "/" between folders, sorted.
QStringList RelativeFilePaths(const QDir& folder) {
  QStringList paths;
  QDirIterator files(folder.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) paths.append(folder.relativeFilePath(files.next()));
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The address of a file: each folder and file name percent-encoded, joined by "/".
QString ResourceUrl(QString baseUrl, const QString& relativePath) {
  while (baseUrl.endsWith(u'/')) baseUrl.chop(1);
  QStringList encoded;
  for (const QString& segment : relativePath.split(u'/')) {
    encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
  }
  return baseUrl + u'/' + encoded.join(u'/');
}

}  // namespace

// Prints the resource list that the service hands out for a folder of game resource files:
// [{"name","hash","url"}] with each file's MD5 and its address under the base address.
int RunResources(const QStringList& arguments, CliOutput& output) {
  if (arguments.size() != 2) {
    output.err << "usage: vintra-cli resources DIR BASEURL\n";
    return kExitUsage;
  }
  const QDir folder(arguments[0]);
  if (!QFileInfo(arguments[0]).isDir()) {
    output.err << "no such folder: " << arguments[0] << '\n';
    return kExitFailure;
  }
  Json list = Json::array();
  for (const QString& name : RelativeFilePaths(folder)) {
    list.push_back({{"name", name.toStdString()},
                    {"hash", Md5File(folder.filePath(name)).toStdString()},
                    {"url", ResourceUrl(arguments[1], name).toStdString()}});
  }
  output.out << QString::fromStdString(WriteAsciiJson(list)) << '\n';
  return kExitOk;
}

}  // namespace vintra::cli

/*
 * Serves the player's page, its scripts, the player code and the movies under a private URL
 * scheme. The constructor loads the page and scripts into memory and lists the code folder once;
 * requestStarted then answers each request by its path. Publish makes a movie reachable under a
 * fresh address until Withdraw removes it. Register has to run at program start, before any web
 * engine object exists, or the engine ignores the scheme.
 */
#include "gui/flash_player/flash_player_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "base/error.h"
#include "base/log.h"

// The page and its script sit in a resource of this static library; it has to be registered by
// hand (outside any namespace) before it can be read.
static void RegisterPlayerPageResources() { Q_INIT_RESOURCE(flash_player); }

namespace vintra {
namespace {

const QByteArray kScheme = QByteArrayLiteral("vintra-player");
const QString kCodePrefix = QStringLiteral("/code/");
const QString kMoviePrefix = QStringLiteral("/movie/");

// Throws on a missing resource, so a handler is never constructed without its page or scripts.
QByteArray ResourceBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw FileError(QStringLiteral("Missing resource ") + path);
  return file.readAll();
}

// Browsers compile WebAssembly while it streams in only when it arrives as application/wasm, so
// the type matters for more than form. The suffix match is case-sensitive.
QByteArray ContentTypeOf(const QString& fileName) {
  if (fileName.endsWith(QLatin1String(".wasm"))) return QByteArrayLiteral("application/wasm");
  if (fileName.endsWith(QLatin1String(".js"))) return QByteArrayLiteral("text/javascript");
  return QByteArrayLiteral("application/octet-stream");
}

// The readable files directly in the folder. The player cannot start without its script.
QHash<QString, QString> ReadableCodeFiles(const QString& folder) {
  const QString script = QDir(folder).filePath(QStringLiteral("ruffle.js"));
  QFile scriptFile(script);
  // Opening the script, rather than testing that it exists, also catches a file that may not be
  // read and supplies the system's reason for the message.
  if (!scriptFile.open(QIODevice::ReadOnly)) {
    throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(script, scriptFile.errorString()));
  }
  QHash<QString, QString> files;
  for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Readable)) {
    // The key is the bare file name, and requests are looked up by it. A path with a subfolder or
    // ".." in it therefore matches nothing, and a file added to the folder later is not served.
    files.insert(entry.fileName(), entry.absoluteFilePath());
  }
  return files;
}

// Answers from memory; the bytes are shared with their owner, not copied.
void Reply(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& body) {
  // The job owns the buffer, which must last until the engine has read it. Because the buffer
  // holds its own share of the bytes, a movie withdrawn in the middle of a reply is still sent
  // whole.
  auto* buffer = new QBuffer(job);
  buffer->setData(body);
  job->reply(contentType, buffer);
}

}  // namespace

void FlashPlayerScheme::Register() {
  QWebEngineUrlScheme scheme(kScheme);
  // Host syntax gives the scheme's addresses a host but no port, so scheme and host together form
  // the origin that requestStarted compares.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl FlashPlayerScheme::Origin() { return QUrl(QStringLiteral("vintra-player://player")); }

QUrl FlashPlayerScheme::PageUrl() { return QUrl(QStringLiteral("vintra-player://player/index.html")); }

FlashPlayerScheme::FlashPlayerScheme(const QString& codeFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), codeFiles_(ReadableCodeFiles(codeFolder)) {
  // Must come before the first read of the page's resources, which would otherwise be missing and
  // throw. A code folder without the player's script has already thrown in the initialiser list.
  RegisterPlayerPageResources();
  page_ = ResourceBytes(QStringLiteral(":/vintra/flash_player_page.html"));
  pageScript_ = ResourceBytes(QStringLiteral(":/vintra/flash_player_page.js"));
  channelScript_ = ResourceBytes(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
}

QUrl FlashPlayerScheme::Publish(const QByteArray& movie) {
  // Each call makes a new random token, so the same movie published twice has two addresses, and
  // each needs its own Withdraw.
  const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
  movies_.insert(token, movie);
  QUrl url = Origin();
  url.setPath(kMoviePrefix + token);
  return url;
}

void FlashPlayerScheme::Withdraw(const QUrl& movieUrl) {
  // Cuts the prefix off to get the token back: "/movie/abc" gives "abc". An address already
  // withdrawn changes nothing.
  movies_.remove(movieUrl.path().mid(kMoviePrefix.size()));
}

void FlashPlayerScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const QString path = url.path();
  // Host and method are checked before any path, so the branches below deal only with GET requests
  // to the player's host.
  if (url.host() != Origin().host() || job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
  } else if (path == PageUrl().path()) {
    Reply(job, QByteArrayLiteral("text/html; charset=utf-8"), page_);
  } else if (path == QLatin1String("/flash_player_page.js")) {
    Reply(job, QByteArrayLiteral("text/javascript"), pageScript_);
  } else if (path == QLatin1String("/qwebchannel.js")) {
    Reply(job, QByteArrayLiteral("text/javascript"), channelScript_);
  } else if (path.startsWith(kCodePrefix) && codeFiles_.contains(path.mid(kCodePrefix.size()))) {
    const QString fileName = path.mid(kCodePrefix.size());
    // Code files are read from disk at each request instead of being kept in memory. The job owns
    // the file, which closes when the job is deleted.
    auto* file = new QFile(codeFiles_.value(fileName), job);
    if (file->open(QIODevice::ReadOnly)) {
      job->reply(ContentTypeOf(fileName), file);
    } else {
      VtLog(QStringLiteral("Flash player code unreadable: ") + file->fileName());
      // The file was readable when the folder was listed but may have gone or changed since.
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
  } else if (path.startsWith(kMoviePrefix) && movies_.contains(path.mid(kMoviePrefix.size()))) {
    // Movies go only to the players' own page, never to a page of another origin.
    if (job->initiator() == Origin()) {
      Reply(job, QByteArrayLiteral("application/x-shockwave-flash"),
            movies_.value(path.mid(kMoviePrefix.size())));
    } else {
      VtLog(QStringLiteral("Movie refused to ") + job->initiator().toString());
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
  } else {
    // Also the answer for a movie that has been withdrawn and for a code file that was not listed.
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  }
}

}  // namespace vintra

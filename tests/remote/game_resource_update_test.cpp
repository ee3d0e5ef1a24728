/*
 * Runs the resource update against a real folder and a local HTTPS server, then checks what was
 * fetched, what is on disk, which progress reports came and what was logged. The tests up to the
 * fifty-file one share a path: put files in place, register the server's answers, build a JSON
 * list, call update and compare the results as soon as it returns. The last test goes through
 * TResourceManager and UpdateGameResource instead, so it must process events until the outcome
 * arrives. Answers have to be registered before the update starts, since the request counts are
 * read afterwards.
 */
#include "remote/game_resource_update.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "codec/md5.h"
#include "storage/resource_manager.h"
#include "support/fake_os_services.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

// The two contents differ, so their digests differ too: a file holding kOld but listed with kNew's
// digest counts as stale.
const QByteArray kOld = "old content of the file";
const QByteArray kNew = "new content, as the service lists it";

// The hash comes from the content passed in, not from what the server answers. A test gets a
// mismatch by listing kNew here and serving other bytes at the url.
Json Entry(const QString& name, const QByteArray& content, const QString& url) {
  return {{"name", name.toStdString()},
          {"hash", Md5Bytes(content).toStdString()},
          {"url", url.toStdString()}};
}

// Each test has its own Vintra folder (also holding the log) and its own HTTPS server, trusted.
class GameResourceUpdateTest : public testing::Test {
 protected:
  QString folder() { return os_->dataFolder(); }
  QString pathOf(const QString& name) { return folder() + u'/' + name; }

  // A failed ASSERT leaves only this helper, not the calling test. The folder part of the name
  // must exist already, as opening a file creates no folders. The QFile closes on return, so the
  // content is on disk before the update reads it.
  void writeFile(const QString& name, const QByteArray& content) {
    QFile file(pathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(content);
  }
  QByteArray readFile(const QString& name) {
    QFile file(pathOf(name));
    // A file that cannot be opened gives a marker text rather than an empty array, so a comparison
    // with kOld or kNew fails with a message that tells missing from empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  void update(const Json& resources) { update(resources, folder()); }
  // The folder is a parameter so that a test can put Vintra's folder deeper than the one it
  // inspects. Reports are appended to progress_, which is not cleared between calls, so a test
  // that checks positions in it must update only once.
  void update(const Json& resources, const QString& vintraFolder) {
    UpdateResourceFiles(resources, vintraFolder,
                        [this](const ResourceProgress& step) { progress_.push_back(step); });
  }

  // Files that an unfinished download could leave behind, anywhere below the folder.
  QStringList leftovers() {
    QStringList found;
    // Hidden files are included because a partial file may have a name starting with a dot, which
    // the plain Files filter would pass over.
    QDirIterator files(folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (path.contains(QLatin1String(".download"))) found.append(path);
    }
    return found;
  }

  // The order of these members matters: pin_ is built from server_, so it must come after it, and
  // destruction in reverse order removes the pin before the server goes.
  ScopedOsServices os_;
  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  std::vector<ResourceProgress> progress_;
};

TEST_F(GameResourceUpdateTest, CurrentFilesAreNotFetchedWhateverTheDigestsCaseOrLeadingSeparator) {
  writeFile("movie.swf", kOld);
  server_.serve("/movie.swf", kNew.toStdString());
  // Both elements list kOld's digest, one in upper case and one as Md5Bytes gives it, while the
  // server offers kNew. A comparison that minded case would fetch the file and change it.
  const QString upperHash = Md5Bytes(kOld).toUpper();
  update(Json::array({{{"name", "movie.swf"},
                       {"hash", upperHash.toStdString()},
                       {"url", server_.url("/movie.swf").toStdString()}},
                      Entry("\\movie.swf", kOld, server_.url("/movie.swf"))}));

  EXPECT_EQ(server_.requestCount("/movie.swf"), 0);
  EXPECT_EQ(readFile("movie.swf"), kOld);
  EXPECT_TRUE(LoggedEntries().isEmpty());
  ASSERT_EQ(progress_.size(), 2u) << "one report as each element starts";
  EXPECT_EQ(progress_[1].index, 1);
  EXPECT_EQ(progress_[1].count, 2);
  EXPECT_EQ(progress_[1].received, 0);
  // No download has begun for this element, so nothing is received and the size is reported as -1
  // rather than 0, which could be a real size.
  EXPECT_EQ(progress_[1].expected, -1);
}

TEST_F(GameResourceUpdateTest, StaleAndMissingFilesAreInstalledFromTrimmedMembers) {
  writeFile("stale.bin", kOld);
  server_.serve("/stale.bin", kNew.toStdString());
  server_.serve("/missing.bin", kNew.toStdString());
  // Covers blanks, line ends and a control character, at both ends of the three members. Control
  // characters are dropped only at the ends; one inside a name gets the element refused, as a
  // later test checks.
  const std::string padding = " \t\r\n\x01";
  const QString url = server_.url("/stale.bin");
  update(Json::array({{{"name", padding + "stale.bin" + padding},
                       {"hash", padding + Md5Bytes(kNew).toStdString() + padding},
                       {"url", padding + url.toStdString() + padding}},
                      Entry("missing.bin", kNew, server_.url("/missing.bin"))}));

  EXPECT_EQ(readFile("stale.bin"), kNew);
  EXPECT_EQ(readFile("missing.bin"), kNew);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
  const QStringList entries = LoggedEntries();
  // Two entries for each of the two elements, the begin line and the digest, make four. An extra
  // message about a failure would change the count.
  ASSERT_EQ(entries.size(), 4) << entries.join(u'\n').toStdString();
  // The logged name and url carry no padding, so trimming has to happen before this entry is
  // written.
  EXPECT_EQ(entries[0], QStringLiteral("Begin update \"stale.bin\" localize at \"%1\" with url "
                                       "\"%2\"")
                            .arg(pathOf("stale.bin"), url));
  EXPECT_EQ(entries[1], Md5Bytes(kNew)) << "the installed file's digest is logged";

  // One element can cause several reports, so the search runs from the back to find the final one
  // for index 0. By then the received count must have reached the full size, 36 bytes for kNew.
  const auto lastOfFirst = std::find_if(progress_.rbegin(), progress_.rend(),
                                        [](const ResourceProgress& p) { return p.index == 0; });
  ASSERT_NE(lastOfFirst, progress_.rend());
  EXPECT_EQ(lastOfFirst->received, kNew.size());
  EXPECT_EQ(lastOfFirst->expected, kNew.size());
  EXPECT_EQ(progress_.back().index, 1);
}

TEST_F(GameResourceUpdateTest, SameNameWithAndWithoutLeadingBackslashIsOneFileFetchedOnce) {
  // The subfolder has to be made here, because the update does not create missing folders.
  ASSERT_TRUE(QDir(folder()).mkdir("sub"));
  server_.serve("/a.bin", kNew.toStdString());
  // The first element installs sub/a.bin. The second resolves to the same path and finds a
  // matching digest there, so the request count stays at 1.
  update(Json::array({Entry("\\sub\\a.bin", kNew, server_.url("/a.bin")),
                      Entry("sub/a.bin", kNew, server_.url("/a.bin"))}));

  EXPECT_EQ(server_.requestCount("/a.bin"), 1);
  EXPECT_EQ(readFile("sub/a.bin"), kNew);
}

TEST_F(GameResourceUpdateTest, FailedOrWrongDownloadsNeverReplaceAGoodFile) {
  server_.serve("/wrong", "not what the list says");
  server_.serve("/gone", "page not found", 404);
  server_.on("GET", "/cut", [](const httplib::Request&, httplib::Response& response) {
    // The answer announces kNew's 36 bytes but hands over 5, so the client can tell that the body
    // is short.
    response.set_content_provider(kNew.size(), "application/octet-stream",
                                  [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write(kNew.constData(), 5);
                                    return false;  // the connection drops mid-body
                                  });
  });
  struct Case {
    QString url;
    QString expectedLog;  // a log entry starting with this
  };
  const QString target = pathOf("game.swf");
  const QString mismatch =
      QStringLiteral("Not installing \"%1\": the download's MD5 is %2, expected %3");
  // The first two answers arrive complete and are stopped by the digest check, even the 404 page,
  // whose body is hashed like a file. The last two fail during the transfer, so only the start of
  // the message is compared.
  const Case cases[] = {
      {server_.url("/wrong"),
       mismatch.arg(target, Md5Bytes("not what the list says"), Md5Bytes(kNew))},
      {server_.url("/gone"), mismatch.arg(target, Md5Bytes("page not found"), Md5Bytes(kNew))},
      {server_.url("/cut"), QStringLiteral("DownloadError: ")},
      {QStringLiteral("https://127.0.0.1:%1/game.swf").arg(ClosedLoopbackPort()),
       QStringLiteral("DownloadError: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    // Written anew in each pass, so a file damaged by one case cannot make the next one fail.
    writeFile("game.swf", kOld);
    // The log keeps growing through the loop. Remembering its size lets the checks below look only
    // at the entries of this pass.
    const qsizetype logged = LoggedEntries().size();

    update(Json::array({Entry("game.swf", kNew, c.url)}));

    EXPECT_EQ(readFile("game.swf"), kOld);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    const QStringList entries = LoggedEntries().mid(logged);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const QString& e) {
      return e.startsWith(c.expectedLog);
    })) << entries.join(u'\n').toStdString();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last(), Md5Bytes(kOld)) << "the kept file's digest is logged last";
  }
  // The 404 is logged in its own entry besides the digest mismatch, so it is looked for
  // separately, over the whole log.
  EXPECT_TRUE(LoggedEntries().contains(
      QStringLiteral("\"%1\" answered with HTTP status 404").arg(server_.url("/gone"))));
}

TEST_F(GameResourceUpdateTest, WrongDownloadCreatesNoFileAndMissingSubfolderIsNotMade) {
  server_.serve("/wrong", "not what the list says");
  server_.serve("/deep.bin", kNew.toStdString());
  server_.serve("/next.bin", kNew.toStdString());
  update(Json::array({Entry("fresh.bin", kNew, server_.url("/wrong")),
                      Entry("nosuch/deep.bin", kNew, server_.url("/deep.bin")),
                      Entry("next.bin", kNew, server_.url("/next.bin"))}));

  EXPECT_FALSE(QFile::exists(pathOf("fresh.bin")));
  EXPECT_FALSE(QFile::exists(pathOf("nosuch")));
  EXPECT_EQ(server_.requestCount("/deep.bin"), 0) << "nothing to write into, nothing fetched";
  EXPECT_EQ(readFile("next.bin"), kNew) << "the element after the failed one is handled";
  const QStringList entries = LoggedEntries();
  // The file to download into is created beside the target before the request goes out. With the
  // folder missing that step fails first, which is why the request count above is 0.
  EXPECT_TRUE(entries.contains(QStringLiteral("Cannot create a file beside \"%1\": %2")
                                   .arg(pathOf("nosuch/deep.bin"), "No such file or directory")))
      << entries.join(u'\n').toStdString();
  // One entry each for fresh.bin and nosuch/deep.bin, which still do not exist when their digest
  // is taken at the end; next.bin logs a real digest.
  EXPECT_EQ(entries.count(QLatin1String(kMd5FileNotFound)), 2);
}

TEST_F(GameResourceUpdateTest, NamesLeavingTheFolderAreRefusedAndNothingIsWrittenOutside) {
  // Vintra's folder sits two levels down, so "..\..\x" would still land in the test's folder.
  const QString vintraFolder = pathOf("a/Vintra");
  ASSERT_TRUE(QDir().mkpath(vintraFolder));
  server_.serve("/evil", kNew.toStdString());
  server_.serve("/ok.bin", kNew.toStdString());
  const QString evil = server_.url("/evil");
  // Parent steps with either separator, absolute paths, drive letters with and without a
  // separator, and names with nothing left. A single leading backslash is accepted elsewhere, but
  // here what follows it is a parent step or empty. A leading slash is refused.
  const QStringList names = {"..\\..\\x", "../x", "\\..\\x", "/etc/passwd",
                             "C:\\x",     "C:x",  "",        "\\"};
  Json list = Json::array();
  for (const QString& name : names) list.push_back(Entry(name, kNew, evil));
  // A good element after the bad ones shows that a refusal skips one element and does not end the
  // update.
  list.push_back(Entry("ok.bin", kNew, server_.url("/ok.bin")));

  update(list, vintraFolder);

  EXPECT_EQ(server_.requestCount("/evil"), 0);
  EXPECT_EQ(readFile("a/Vintra/ok.bin"), kNew);
  QStringList written;
  // The walk starts at the outer folder, not at Vintra's, so a file that landed one or two levels
  // up would be found as well.
  QDirIterator files(folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) written.append(QDir(folder()).relativeFilePath(files.next()));
  // The log lives in this outer folder and is written during the test, so it must be left out of
  // the comparison.
  written.removeIf([](const QString& file) { return file.startsWith(QLatin1String("logs-")); });
  EXPECT_EQ(written, QStringList{"a/Vintra/ok.bin"});
  const QStringList entries = LoggedEntries();
  for (const QString& name : names) {
    EXPECT_TRUE(entries.contains(
        QStringLiteral("Refused resource \"%1\": it does not name a file inside \"%2\"")
            .arg(name, vintraFolder)))
        << name.toStdString();
  }
}

TEST_F(GameResourceUpdateTest, NamesOfVintrasOwnFilesAreRefusedAndTheFilesKept) {
  ASSERT_TRUE(QDir().mkpath(pathOf("Configs")));
  const QStringList ownFiles = {"Data.vt", "Data_Backup_221018.vt", "Configs/616263.vt",
                                "machine-id", "logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt"};
  for (const QString& file : ownFiles) writeFile(file, kOld);
  server_.serve("/evil", kNew.toStdString());
  // Some names differ from the files on disk in case or separator, such as "\data.vt" for Data.vt,
  // and must be refused all the same. The last three lie in folders this test never makes, so
  // their refusal has to rest on the name alone.
  const QStringList names = {"Data.vt",
                             "\\data.vt",
                             "Data_Backup_221018.vt",
                             "\\Configs\\616263.vt",
                             "machine-id",
                             "LOGS-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt",
                             "EBWebView\\Default\\Cookies",
                             "cache/index",
                             "QtWebEngine\\Default\\user_prefs.json"};
  Json list = Json::array();
  for (const QString& name : names) list.push_back(Entry(name, kNew, server_.url("/evil")));

  update(list);

  EXPECT_EQ(server_.requestCount("/evil"), 0);
  for (const QString& file : ownFiles) EXPECT_EQ(readFile(file), kOld) << file.toStdString();
  const QStringList entries = LoggedEntries();
  for (const QString& name : names) {
    EXPECT_TRUE(entries.contains(
        QStringLiteral("Refused resource \"%1\": it does not name a file inside \"%2\"")
            .arg(name, folder())))
        << name.toStdString();
  }
}

TEST_F(GameResourceUpdateTest, NamesWithControlCharactersAreRefusedAndTheFilesTheyCutToKept) {
  writeFile("Data.vt", kOld);
  server_.serve("/evil", kNew.toStdString());
  // Cut at the NUL, these would be "Data.vt" and "Configs".
  const std::string names[] = {std::string("Data.vt\0x", 9), std::string("Configs\0x", 9),
                               "game\x01.bin"};
  Json list = Json::array();
  for (const std::string& name : names) {
    list.push_back({{"name", name},
                    {"hash", Md5Bytes(kNew).toStdString()},
                    {"url", server_.url("/evil").toStdString()}});
  }

  update(list);

  EXPECT_EQ(server_.requestCount("/evil"), 0);
  EXPECT_EQ(readFile("Data.vt"), kOld);
  // Neither name may exist as a file or a folder. They are what "Configs\0x" and "game\x01.bin"
  // would become if cut at the control character.
  EXPECT_FALSE(QFileInfo::exists(pathOf("Configs")));
  EXPECT_FALSE(QFileInfo::exists(pathOf("game")));
}

TEST_F(GameResourceUpdateTest, LinksOnTheWayOrAtTheEndAreRefusedAndNothingIsWrittenOutside) {
  QTemporaryDir outside;
  const QString outsideFile = outside.filePath("target.bin");
  {
    // The inner block closes this file, so its content is on disk before the update runs.
    QFile file(outsideFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kOld);
  }
  ASSERT_TRUE(QDir().mkpath(pathOf("game")));
  // The first argument is what the link points to, the second is the link itself. The three links
  // cover a linked folder at the top, one below a real folder, and a target that is itself a link.
  ASSERT_TRUE(QFile::link(outside.path(), pathOf("linked")));
  ASSERT_TRUE(QFile::link(outside.path(), pathOf("game/linked")));
  ASSERT_TRUE(QFile::link(outsideFile, pathOf("file.bin")));
  server_.serve("/evil", kNew.toStdString());
  server_.serve("/ok.bin", kNew.toStdString());
  const QStringList names = {"linked/x.bin", "linked\\target.bin", "game/linked/x.bin", "file.bin"};
  Json list = Json::array();
  for (const QString& name : names) list.push_back(Entry(name, kNew, server_.url("/evil")));
  // Goes into the same real folder that holds a link, so a plain folder must not be refused
  // because of what lies next to the file.
  list.push_back(Entry("game/ok.bin", kNew, server_.url("/ok.bin")));

  update(list);

  EXPECT_EQ(server_.requestCount("/evil"), 0);
  EXPECT_EQ(readFile("game/ok.bin"), kNew);
  // The listing shows that no x.bin was added outside. It would miss an overwritten target.bin, so
  // the content is compared as well.
  EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.bin"});
  QFile kept(outsideFile);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), kOld);
  const QStringList entries = LoggedEntries();
  for (const QString& name : names) {
    EXPECT_TRUE(entries.contains(
        QStringLiteral("Refused resource \"%1\": it does not name a file inside \"%2\"")
            .arg(name, folder())))
        << name.toStdString();
  }
}

TEST_F(GameResourceUpdateTest, ElementsMissingMembersAreSkippedAndTheRestHandled) {
  server_.serve("/ok.bin", kNew.toStdString());
  const std::string url = server_.url("/ok.bin").toStdString();
  const std::string hash = Md5Bytes(kNew).toStdString();
  // The first element lacks its url, the second its name, and the third is no object at all, which
  // is reported like a missing name. The numbers in the log entries are positions in the list,
  // counted from 0.
  update(Json::array({{{"name", "a.bin"}, {"hash", hash}},
                      {{"hash", hash}, {"url", url}},
                      42,
                      Entry("ok.bin", kNew, server_.url("/ok.bin"))}));

  EXPECT_EQ(readFile("ok.bin"), kNew);
  EXPECT_FALSE(QFile::exists(pathOf("a.bin")));
  const QStringList entries = LoggedEntries();
  for (const char* expected : {"Resource 0 not updated: JsonLookupError: Value 'url' not found",
                               "Resource 1 not updated: JsonLookupError: Value 'name' not found",
                               "Resource 2 not updated: JsonLookupError: Value 'name' not found"}) {
    EXPECT_TRUE(entries.contains(QLatin1String(expected))) << expected;
  }
  // The count is the length of the list, elements that get skipped included.
  EXPECT_EQ(progress_.front().count, 4);
}

TEST_F(GameResourceUpdateTest, EmptyListDoesNothing) {
  update(Json::array());
  EXPECT_TRUE(progress_.empty());
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(LoggedEntries().isEmpty());
}

// Runs the UI thread's events until `done` holds; false when it never does.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(std::chrono::seconds(60));
  // Each round handles pending events for up to 10 ms and then asks again, so the wait ends soon
  // after the condition holds, and after about 60 seconds at the latest.
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Asked once more, so a condition met in the very last round still counts as success.
  return done();
}

TEST_F(GameResourceUpdateTest, FiftyFilesHalfCurrentFetchOnlyTheStaleHalfAndInstallOnlyGoodOnes) {
  constexpr int kFiles = 50;
  // Two digits padded with a zero, from file00.bin to file49.bin.
  const auto nameOf = [](int i) { return QStringLiteral("file%1.bin").arg(i, 2, 10, QChar(u'0')); };
  // The number at the end makes each content unique, so a file installed under another one's name
  // would be noticed.
  const auto contentOf = [](int i) { return kNew + QByteArray::number(i); };
  const auto isCurrent = [](int i) { return i % 2 == 0; };
  // Picks 9, 19, 29, 39 and 49. These are odd, so none of them is a current file.
  const auto servesWrongBytes = [](int i) { return i % 10 == 9; };  // 5 of the 25 stale ones
  Json resources = Json::array();
  for (int i = 0; i < kFiles; ++i) {
    const QString name = nameOf(i);
    const std::string path = "/" + name.toStdString();
    writeFile(name, isCurrent(i) ? contentOf(i) : kOld);
    // Current files are served too, so a needless request for one would be answered and show up in
    // the counts.
    server_.serve(path, servesWrongBytes(i) ? "tampered" : contentOf(i).toStdString());
    resources.push_back(Entry(name, contentOf(i), server_.url(path)));
  }

  TResourceManager manager;
  int updatedCalls = 0;
  int progressCalls = 0;
  manager.OnUpdated = [&] { ++updatedCalls; };
  manager.OnProgress = [&](const ResourceProgress&) { ++progressCalls; };
  manager.SetResources(resources);
  UpdateGameResource(manager);
  // The call returns before the outcome is known; IsLasted turns true only once events have been
  // processed.
  EXPECT_FALSE(manager.IsLasted);
  ASSERT_TRUE(ProcessEventsUntil([&] { return updatedCalls > 0; }));
  // One more round of events gives a second OnUpdated call the chance to arrive before the count
  // is compared with 1.
  QCoreApplication::processEvents();

  EXPECT_EQ(updatedCalls, 1);
  EXPECT_TRUE(manager.IsLasted);
  EXPECT_GE(progressCalls, kFiles);
  // 25 requests for 50 files: the five wrong answers are fetched once each and not tried again.
  EXPECT_EQ(server_.requests().size(), static_cast<std::size_t>(kFiles / 2));
  for (int i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(nameOf(i).toStdString());
    EXPECT_EQ(server_.requestCount("/" + nameOf(i).toStdString()), isCurrent(i) ? 0 : 1);
    // File 8 is current and stays, file 3 is stale and gets its new content, file 9 is answered
    // with wrong bytes and keeps kOld.
    const bool installed = isCurrent(i) || !servesWrongBytes(i);
    EXPECT_EQ(readFile(nameOf(i)), installed ? contentOf(i) : kOld);
  }
  EXPECT_TRUE(leftovers().isEmpty());
  // Logged once for the whole run, even though five files could not be brought up to date.
  EXPECT_EQ(LoggedEntries().count(QStringLiteral("All Resource Updated")), 1);
}

}  // namespace
}  // namespace vintra

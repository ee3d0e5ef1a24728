#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "launcher/launcher_pages.h"

namespace vintra {

// The server selector's script object `serverApp`. `join` may be called on any thread (the script
// bridge calls it on its own); it acts only while the launcher shows the server selector, and
// every page operation it leads to runs on the UI thread.
class TGameServerExtension {
 public:
  // The pages must outlive every join started here.
  explicit TGameServerExtension(LauncherPages& pages) : pages_(pages) {}

  // Asks for the server's game key on the thread pool, with the current name and cookies; the
  // result makes that name, those cookies and the server current again. Cookies the publisher no
  // longer takes (or an unknown answer) reopen the login page with err "0", a captcha request with
  // err "2005", both with the request's name and save "true"; other results show their message; a
  // key opens the game window. A join while another one waits for its key is ignored, and so is
  // one from the page that opened a game (the second click of a double click that comes after the
  // first one's game opened) until the launcher loads a page again.
  void join(const QString& serverId);

 private:
  // What the joins share with the steps they queued, which may outlive this object: whether one
  // waits for its key, and the number of the page that opened a game, plus one (0: none).
  struct Joins {
    std::atomic<bool> pending{false};
    std::atomic<std::uint64_t> gamePage{0};
  };

  LauncherPages& pages_;
  std::shared_ptr<Joins> joins_ = std::make_shared<Joins>();
};

}  // namespace vintra

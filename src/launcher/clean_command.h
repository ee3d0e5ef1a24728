#pragma once

namespace vintra {

// The menu's "Xóa Cache", without asking: the browser profile's cache and cookies, the log files
// older than an hour, and the Flash player's stored data.
void RunCleanCommand();

}  // namespace vintra

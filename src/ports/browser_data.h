#pragma once

#include <memory>

namespace vintra {

// The stored data of Vintra's embedded browser profile, which the clean commands empty. The window
// layer installs an implementation over its Qt WebEngine profile; tests install a recording fake.
// Call on the UI thread, where the profile lives.
class BrowserData {
 public:
  virtual ~BrowserData() = default;

  // Drops the profile's HTTP cache (the temporary Internet files).
  virtual void clearHttpCache() = 0;
  // Deletes every cookie the profile holds.
  virtual void clearCookies() = 0;
};

// The browser data the process uses. Until one is installed, it is one that clears nothing and
// logs that no browser profile is attached.
BrowserData& browserData();

// Replaces the process's browser data; returns the previous one. Null installs the detached
// default again. Swap only while no other thread uses it.
std::unique_ptr<BrowserData> installBrowserData(std::unique_ptr<BrowserData> browser);

}  // namespace vintra

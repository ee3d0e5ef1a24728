#pragma once

#include <QString>
#include <cstdint>

#include "codec/json_lookup.h"

namespace vintra {

// What the tool module's events ask of the game window, one operation per incoming event. Data
// values live only while the operation runs: an operation copies what it keeps.
class ToolModuleHost {
 public:
  virtual ~ToolModuleHost() = default;

  virtual void OnModuleLoaded(const QString& name) = 0;
  virtual void OpenWorldBossSetup() = 0;
  virtual void SaveWorldBossConfig(const Json& data) = 0;
  virtual void ChangeGameQuality(std::int32_t quality) = 0;
  virtual void SetSaleItems(const Json& items) = 0;
  // The unattended run for the account ended: 0 for success, another code for a failure.
  virtual void AutoCloneResult(std::int32_t code) = 0;
  virtual void AddDynamicMenuItem(const Json& data) = 0;
  virtual void UpdateDynamicMenuItem(const Json& data) = 0;
  // Shows the text (line breaks already CR LF) in a plain box centred on the screen.
  virtual void ShowNativeMessage(const QString& text) = 0;
  virtual void InitZingCookie() = 0;
  virtual void GetGameKey(const QString& serverId) = 0;
};

}  // namespace vintra

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "codec/json_lookup.h"

namespace vintra {

class TResourceManager;

// The editor's window size (client area) and caption.
inline constexpr int kBossEditorWidth = 685;
inline constexpr int kBossEditorHeight = 594;
QString BossEditorCaption();

// The list page the editor opens with: UiBaseUrl + "/clientui/hybrid/wbconfiglist.html?t=<t>".
QString BossListPageAddress(qint64 t);

// The scripts run in the editor's page after each load, in order: the page script the service
// gave in its settings ("SysConf/DMG_CONF_UI_SCRIPT/valueString", left out when absent or
// empty), then "run();".
QStringList BossPageLoadedScripts(const TResourceManager& resources);

// "load(<list>);" and "loadConfig(<config>);", the JSON in pure ASCII (every character outside
// 32..127 as a \u escape), so a Vietnamese name reaches the page as escapes.
QString BossListScript(const Json& list);
QString BossConfigScript(const Json& config);

}  // namespace vintra

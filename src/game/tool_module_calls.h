#pragma once

#include <QString>
#include <QStringList>

namespace vintra {

// The script functions through which the game movie's tool module and the game window talk.
// The host functions the tool module calls: one event as JSON text, and a tagged log line.
inline const QString kToolClientMessage = QStringLiteral("_tool_client_msg");
inline const QString kToolPrintLog = QStringLiteral("printLog");
// The function the tool module exports, called with one event as JSON text.
inline const QString kToolServerMessage = QStringLiteral("_tool_server_msg");

// The host functions a game movie may call.
inline QStringList ToolModuleHostFunctions() { return {kToolClientMessage, kToolPrintLog}; }

}  // namespace vintra

#pragma once

#include <QJsonArray>
#include <QString>

namespace vintra {

// A call across the Flash player's script boundary with its values as JSON: what a movie passes
// to ExternalInterface.call, or what the host asks a movie's exported function to run with.
struct ExternalCall {
  QString name;
  QJsonArray arguments;
  bool operator==(const ExternalCall&) const = default;
};

// The <invoke> request text a Flash player hands its host for a movie's call: strings, numbers,
// true, false and null as their own elements, arrays and objects as <property> lists (array
// properties by index, object properties by name). No declaration, no indentation.
QString WriteInvokeRequest(const ExternalCall& call);

// Reads an <invoke> request text back into the call it describes. <undefined/> reads as null,
// since JSON has no undefined. Text that is not an invoke request raises XmlError.
ExternalCall ReadInvokeRequest(const QString& request);

}  // namespace vintra

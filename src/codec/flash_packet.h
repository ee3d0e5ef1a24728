#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace vintra {

// The Flash player's ExternalInterface calls as the request text that crosses the player's script
// boundary both ways: <invoke name="f" returntype="xml"><arguments>...</arguments></invoke>, one
// element per argument, on one line and without a declaration. Two views read and write the same
// text: TFlashPacket, the game window's, holds every argument as its element name and its text;
// ExternalCall, the player host's, holds every argument as a JSON value. Text that is not such a
// request raises XmlError in both.

// One call as the game window sees it: the function name and its arguments in order, each with
// the element name it was written under ("string", "number", "true", ...) and its text.
class TFlashPacket {
 public:
  struct Argument {
    QString Key;
    QString Value;
    bool operator==(const Argument&) const = default;
  };

  static TFlashPacket Create(const QString& name);

  // Reads a request text. The root and arguments elements may have any name; an argument without
  // text reads as its element name, and one that holds elements (an object or array) has no text
  // and raises XmlError.
  static TFlashPacket FromXML(const QString& input);

  void AddString(const QString& value);

  // The next argument's text, or the empty text once all have been read.
  QString GetString();

  // The request text. A name holding '"', '&' or '<' is not supported and raises XmlError.
  QString ToString() const;

  QString InvokeName;
  int Index = 0;
  QList<Argument> arguments;
};

// One call as the player host sees it, with its values as JSON: what a movie passes to
// ExternalInterface.call, or what the host asks a movie's exported function to run with.
struct ExternalCall {
  QString name;
  QJsonArray arguments;
  bool operator==(const ExternalCall&) const = default;
};

// The request text of the call: strings, numbers, true, false and null as their own elements,
// arrays and objects as <property> lists (array properties by index, object properties by name).
QString WriteInvokeRequest(const ExternalCall& call);

// Reads a request text back into the call it describes. <undefined/> reads as null, since JSON
// has no undefined; an element of another kind, or a number that is not a finite number, raises
// XmlError.
ExternalCall ReadInvokeRequest(const QString& request);

}  // namespace vintra

#pragma once

#include <QList>
#include <QString>

namespace vintra {

// One Flash ExternalInterface call: the function name and its arguments in order, each with the
// element name it was written under ("string", "number", "true", ...) and its text.
class TFlashPacket {
 public:
  struct Argument {
    QString Key;
    QString Value;
    bool operator==(const Argument&) const = default;
  };

  static TFlashPacket Create(const QString& name);

  // Reads an <invoke> request text. Text that is not a request raises XmlError.
  static TFlashPacket FromXML(const QString& input);

  void AddString(const QString& value);

  // The next argument's text, or the empty text once all have been read.
  QString GetString();

  // The request text on one line, without an XML declaration.
  QString ToString() const;

  QString InvokeName;
  int Index = 0;
  QList<Argument> arguments;
};

}  // namespace vintra

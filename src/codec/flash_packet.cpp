#include "codec/flash_packet.h"

#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vintra {
namespace {

// Whitespace-only text is kept everywhere, so a string argument of blanks reads back unchanged.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// One line, no declaration, no indentation.
constexpr unsigned kWriteOptions = pugi::format_raw | pugi::format_no_declaration;

std::string Utf8(const QString& text) { return text.toStdString(); }

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

// Collects the serialised request. The raw format adds no line breaks of its own, so the only
// ones left are inside texts; writing those as character references keeps the request on one
// line without changing what it says.
class SingleLineWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    for (const char c : std::string_view(static_cast<const char*>(data), size)) {
      if (c == '\n') {
        text_ += "&#10;";
      } else if (c == '\r') {
        text_ += "&#13;";
      } else {
        text_ += c;
      }
    }
  }

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Reads a request text: the root element's name attribute is the function's name, and its first
// child element holds the arguments, whatever the two elements are called. Each argument element
// goes to the step in document order; text between them is layout, not an argument.
QString ReadRequest(const QString& text,
                    const std::function<void(const pugi::xml_node&)>& readArgument) {
  pugi::xml_document document;
  const QByteArray utf8 = text.toUtf8();
  const pugi::xml_parse_result parsed =
      document.load_buffer(utf8.constData(), utf8.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    throw XmlError(QStringLiteral("Invalid XML request: %1 at offset %2")
                       .arg(FromUtf8(parsed.description()))
                       .arg(parsed.offset));
  }
  const pugi::xml_node invoke = document.document_element();
  const pugi::xml_attribute name = invoke.attribute("name");
  if (!name) {
    throw XmlError(QStringLiteral("Request element '%1' has no 'name' attribute")
                       .arg(FromUtf8(invoke.name())));
  }
  const pugi::xml_node argumentList = invoke.find_child(
      [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
  if (!argumentList) {
    throw XmlError(
        QStringLiteral("Request '%1' has no arguments element").arg(FromUtf8(name.value())));
  }
  for (const pugi::xml_node& element : argumentList.children()) {
    if (element.type() == pugi::node_element) readArgument(element);
  }
  return FromUtf8(name.value());
}

// The request text of a call to `name` whose arguments the step appends to <arguments>.
QString WriteRequest(const QString& name,
                     const std::function<void(pugi::xml_node& argumentList)>& writeArguments) {
  pugi::xml_document document;
  pugi::xml_node invoke = document.append_child("invoke");
  invoke.append_attribute("name").set_value(Utf8(name).c_str());
  invoke.append_attribute("returntype").set_value("xml");
  pugi::xml_node argumentList = invoke.append_child("arguments");
  writeArguments(argumentList);
  SingleLineWriter writer;
  document.save(writer, "", kWriteOptions, pugi::encoding_utf8);
  return QString::fromStdString(writer.text());
}

// The text of an argument element: its text and CDATA pieces joined. An element inside it
// (an object or array argument) has no single text.
QString TextContent(const pugi::xml_node& element) {
  std::string text;
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_element) {
      throw XmlError(QStringLiteral("Argument '%1' holds elements and has no text")
                         .arg(FromUtf8(element.name())));
    }
    text += child.value();
  }
  return QString::fromStdString(text);
}

void CheckWritableName(const QString& name) {
  for (const QChar c : {QChar(u'"'), QChar(u'&'), QChar(u'<')}) {
    if (name.contains(c)) {
      throw XmlError(
          QStringLiteral("Invoke name '%1' is not supported: it holds '%2'").arg(name, QString(c)));
    }
  }
}

void AppendValue(pugi::xml_node parent, const QJsonValue& value);

void AppendProperty(pugi::xml_node list, const QString& id, const QJsonValue& value) {
  pugi::xml_node property = list.append_child("property");
  property.append_attribute("id").set_value(Utf8(id).c_str());
  AppendValue(property, value);
}

void AppendValue(pugi::xml_node parent, const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      parent.append_child("string").text().set(Utf8(value.toString()).c_str());
      return;
    case QJsonValue::Double:
      // The shortest text that reads back as the same number: 12, 12.5, 0.1.
      parent.append_child("number").text().set(
          Utf8(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)).c_str());
      return;
    case QJsonValue::Bool:
      parent.append_child(value.toBool() ? "true" : "false");
      return;
    case QJsonValue::Array: {
      pugi::xml_node list = parent.append_child("array");
      const QJsonArray items = value.toArray();
      for (qsizetype index = 0; index < items.size(); ++index) {
        AppendProperty(list, QString::number(index), items.at(index));
      }
      return;
    }
    case QJsonValue::Object: {
      pugi::xml_node list = parent.append_child("object");
      const QJsonObject members = value.toObject();
      for (auto member = members.begin(); member != members.end(); ++member) {
        AppendProperty(list, member.key(), member.value());
      }
      return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      parent.append_child("null");
      return;
  }
}

QJsonValue ReadValue(const pugi::xml_node& element);

QJsonArray ReadArray(const pugi::xml_node& list) {
  QJsonArray items;
  for (const pugi::xml_node& property : list.children("property")) {
    items.append(ReadValue(property.first_child()));
  }
  return items;
}

QJsonObject ReadObject(const pugi::xml_node& list) {
  QJsonObject members;
  for (const pugi::xml_node& property : list.children("property")) {
    members.insert(FromUtf8(property.attribute("id").value()), ReadValue(property.first_child()));
  }
  return members;
}

// JSON holds finite numbers only.
QJsonValue ReadNumber(const pugi::xml_node& element) {
  const QString text = TextContent(element);
  bool ok = false;
  const double number = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number))
    throw XmlError(QStringLiteral("Invalid number '%1'").arg(text));
  return number;
}

QJsonValue ReadValue(const pugi::xml_node& element) {
  const std::string_view kind = element.name();
  if (kind == "string") return TextContent(element);
  if (kind == "number") return ReadNumber(element);
  if (kind == "true") return true;
  if (kind == "false") return false;
  if (kind == "null" || kind == "undefined") return QJsonValue::Null;
  if (kind == "array") return ReadArray(element);
  if (kind == "object") return ReadObject(element);
  throw XmlError(QStringLiteral("Unknown argument kind '%1'").arg(FromUtf8(element.name())));
}

}  // namespace

TFlashPacket TFlashPacket::Create(const QString& name) {
  TFlashPacket packet;
  packet.InvokeName = name;
  return packet;
}

TFlashPacket TFlashPacket::FromXML(const QString& input) {
  QList<Argument> read;
  const QString name = ReadRequest(input, [&read](const pugi::xml_node& element) {
    const QString key = FromUtf8(element.name());
    const QString text = TextContent(element);
    read.append({key, text.isEmpty() ? key : text});
  });
  TFlashPacket packet = Create(name);
  packet.arguments = std::move(read);
  return packet;
}

void TFlashPacket::AddString(const QString& value) {
  arguments.append({QStringLiteral("string"), value});
}

QString TFlashPacket::GetString() {
  if (Index < 0 || Index >= arguments.size()) return {};
  return arguments[Index++].Value;
}

QString TFlashPacket::ToString() const {
  CheckWritableName(InvokeName);
  return WriteRequest(InvokeName, [this](pugi::xml_node& argumentList) {
    for (const Argument& argument : arguments) {
      argumentList.append_child(Utf8(argument.Key).c_str())
          .text()
          .set(Utf8(argument.Value).c_str());
    }
  });
}

QString WriteInvokeRequest(const ExternalCall& call) {
  return WriteRequest(call.name, [&call](pugi::xml_node& argumentList) {
    for (const QJsonValue& argument : call.arguments) AppendValue(argumentList, argument);
  });
}

ExternalCall ReadInvokeRequest(const QString& request) {
  ExternalCall call;
  call.name = ReadRequest(request, [&call](const pugi::xml_node& element) {
    call.arguments.append(ReadValue(element));
  });
  return call;
}

}  // namespace vintra

/*
 * Translates calls between ExternalCall and the XML request text, using pugixml. Writing and
 * reading mirror each other: a recursive pair of functions for each direction maps a JSON value to
 * an element whose name states its kind, with arrays and objects nesting through property
 * elements. Reading raises XmlError for a kind or number it does not know.
 */
#include "codec/external_call.h"

#include <QJsonObject>
#include <QLocale>
#include <pugixml.hpp>
#include <sstream>

#include "base/error.h"

namespace vintra {
namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

// Declared ahead because values and properties call each other for nested arrays and objects.
void AppendValue(pugi::xml_node parent, const QJsonValue& value);

// The id is an attribute and the value the only child element, which is the shape ReadArray and
// ReadObject rely on.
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
      // The element's name is the value; it has no text.
      parent.append_child(value.toBool() ? "true" : "false");
      return;
    case QJsonValue::Array: {
      pugi::xml_node list = parent.append_child("array");
      const QJsonArray items = value.toArray();
      for (qsizetype index = 0; index < items.size(); ++index) {
        // The ids count from 0, so the array ["a", 5] becomes property 0 holding a string and
        // property 1 holding a number.
        AppendProperty(list, QString::number(index), items.at(index));
      }
      return;
    }
    case QJsonValue::Object: {
      pugi::xml_node list = parent.append_child("object");
      const QJsonObject members = value.toObject();
      // QJsonObject keeps its members sorted by key, so they are written in that order, not in the
      // order they were inserted.
      for (auto member = members.begin(); member != members.end(); ++member) {
        AppendProperty(list, member.key(), member.value());
      }
      return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      // An undefined value still gets an element, so the arguments after it keep their positions.
      parent.append_child("null");
      return;
  }
}

QJsonValue ReadValue(const pugi::xml_node& element);

// Items are appended in document order; their ids are not looked at, so gaps or repeats in them
// change nothing.
QJsonArray ReadArray(const pugi::xml_node& list) {
  QJsonArray items;
  for (const pugi::xml_node& property : list.children("property")) {
    // The value must be the property's first child node. An empty property yields a null node with
    // an empty name, which ReadValue rejects.
    items.append(ReadValue(property.first_child()));
  }
  return items;
}

QJsonObject ReadObject(const pugi::xml_node& list) {
  QJsonObject members;
  for (const pugi::xml_node& property : list.children("property")) {
    // insert replaces an earlier member of the same name, so the last of several equal ids wins.
    members.insert(FromUtf8(property.attribute("id").value()), ReadValue(property.first_child()));
  }
  return members;
}

QJsonValue ReadNumber(const pugi::xml_node& element) {
  bool ok = false;
  // Blanks around the digits are accepted, but an empty element fails the conversion and raises.
  const double number = QString::fromUtf8(element.child_value()).trimmed().toDouble(&ok);
  if (!ok) throw XmlError(QStringLiteral("Invalid number '%1'").arg(FromUtf8(element.child_value())));
  return number;
}

// Chooses by element name, case-sensitively. A string element without text gives an empty string,
// not null.
QJsonValue ReadValue(const pugi::xml_node& element) {
  const std::string_view kind = element.name();
  if (kind == "string") return FromUtf8(element.child_value());
  if (kind == "number") return ReadNumber(element);
  if (kind == "true") return true;
  if (kind == "false") return false;
  if (kind == "null" || kind == "undefined") return QJsonValue::Null;
  if (kind == "array") return ReadArray(element);
  if (kind == "object") return ReadObject(element);
  throw XmlError(QStringLiteral("Unknown argument kind '%1'").arg(FromUtf8(element.name())));
}

}  // namespace

QString WriteInvokeRequest(const ExternalCall& call) {
  pugi::xml_document document;
  pugi::xml_node invoke = document.append_child("invoke");
  invoke.append_attribute("name").set_value(Utf8(call.name).c_str());
  invoke.append_attribute("returntype").set_value("xml");
  pugi::xml_node arguments = invoke.append_child("arguments");
  for (const QJsonValue& argument : call.arguments) AppendValue(arguments, argument);
  std::ostringstream text;
  // The raw format adds no line breaks or indentation, so the arguments 12 and true follow each
  // other directly as a number element and an empty true element.
  document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QString::fromStdString(text.str());
}

ExternalCall ReadInvokeRequest(const QString& request) {
  pugi::xml_document document;
  const QByteArray utf8 = request.toUtf8();
  // By default pugixml drops text made only of whitespace; the extra flag keeps it, so a string
  // argument of blanks survives.
  const pugi::xml_parse_result parsed = document.load_buffer(
      utf8.constData(), utf8.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  const pugi::xml_node invoke = document.child("invoke");
  // This tests whether the name attribute is there, not whether it has text: an empty name is
  // accepted. The message quotes at most 200 characters of the request.
  if (!parsed || invoke.empty() || invoke.attribute("name").empty()) {
    throw XmlError(QStringLiteral("Not an invoke request: %1").arg(request.left(200)));
  }
  ExternalCall call{FromUtf8(invoke.attribute("name").value()), {}};
  // Without an arguments element the loop has nothing to visit, and the call comes back with an
  // empty list.
  for (const pugi::xml_node& argument : invoke.child("arguments").children()) {
    // Skips the whitespace between arguments, which the parse flag above also keeps as text nodes.
    if (argument.type() == pugi::node_element) call.arguments.append(ReadValue(argument));
  }
  return call;
}

}  // namespace vintra

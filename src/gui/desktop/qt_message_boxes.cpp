#include "gui/desktop/qt_message_boxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace vintra {
namespace {

void centreOnPrimaryScreen(QWidget& box) {
  box.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    box.move(screen->geometry().center() - box.rect().center());
  }
}

}  // namespace

QtMessageBoxes::QtMessageBoxes(OwnerWindow informationOwner)
    : informationOwner_(std::move(informationOwner)) {}

void QtMessageBoxes::showPlain(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
  centreOnPrimaryScreen(box);
  box.exec();
}

void QtMessageBoxes::showInformation(const QString& text, const QString& caption, BoxOwner owner) {
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok,
                  informationOwner_ ? informationOwner_(owner) : nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// The buttons speak Vietnamese (Debian ships no Vietnamese translation of Qt's own), except in a
// question whose text tells the player to press "Yes": there the button keeps the name it gives.
bool QtMessageBoxes::confirm(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                  QMessageBox::Yes | QMessageBox::No);
  if (!text.contains(QLatin1String("\"Yes\""))) {
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Có"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Không"));
  }
  centreOnPrimaryScreen(box);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace vintra

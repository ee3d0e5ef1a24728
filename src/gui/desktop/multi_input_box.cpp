#include "gui/desktop/multi_input_box.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "base/entered_number.h"

namespace vintra {
namespace {

constexpr int kOuterWidth = 200;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 4;
constexpr int kEntryToButtons = 16;

// The dialog of one question. Its controls sit at fixed places; a complaint about the entry, when
// there is one, takes a line between the entry and the buttons.
class NumberDialog final : public QDialog {
 public:
  NumberDialog(QWidget* owner, const QString& title, const QString& text, double min, double max,
               double step)
      : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
        min_(min),
        max_(max),
        step_(step),
        panel_(new QWidget(this)),
        prompt_(new QLabel(text + u'\n' + RangeText(min, max), this)),
        entry_(new QLineEdit(this)),
        complaint_(new QLabel(NotANumberText(), this)),
        ok_(new QPushButton(QStringLiteral("OK"), this)),
        cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("numberInputBox"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    panel_->setObjectName(QStringLiteral("panel"));
    prompt_->setObjectName(QStringLiteral("prompt"));
    entry_->setObjectName(QStringLiteral("entry"));
    complaint_->setObjectName(QStringLiteral("complaint"));
    ok_->setObjectName(QStringLiteral("ok"));
    cancel_->setObjectName(QStringLiteral("cancel"));

    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(white);
    panel_->setAutoFillBackground(true);
    panel_->lower();
    QPalette red = complaint_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    complaint_->setPalette(red);
    complaint_->setWordWrap(true);  // the range's complaint is longer than the box is wide
    complaint_->hide();

    ok_->setDefault(true);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &NumberDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    entry_->installEventFilter(this);
    entry_->setFocus();
    place();
  }

  double number() const { return number_; }

 protected:
  // The Up and Down arrow keys in the entry step its number.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        stepEntry(key == Qt::Key_Up ? StepDirection::Up : StepDirection::Down);
        return true;
      }
    }
    return QDialog::eventFilter(watched, event);
  }

 private:
  void stepEntry(StepDirection direction) {
    const std::optional<double> stepped =
        StepEnteredNumber(entry_->text(), direction, step_, min_, max_);
    if (stepped) entry_->setText(EnteredNumberText(*stepped));
  }

  // Reads the entry (ReadEnteredNumber): a number in the range closes the dialog with OK, anything
  // else keeps it open with a word on what is wrong.
  void confirm() {
    const std::optional<double> parsed = ReadEnteredNumber(entry_->text());
    const bool inRange = parsed && *parsed >= min_ && *parsed <= max_;
    if (!inRange) {
      complaining_ = true;
      complaint_->setText(parsed ? OutOfRangeText(min_, max_) : NotANumberText());
      complaint_->show();
      place();
      entry_->selectAll();
      entry_->setFocus();
      return;
    }
    number_ = *parsed;
    accept();
  }

  // The fixed layout: the window's outer width is 200 pixels (less the frame the window system
  // draws, as far as the owner shows it), everything else follows from the client width.
  void place() {
    const int clientWidth = kOuterWidth - frameAllowance();
    const int inner = clientWidth - 2 * kMargin;
    prompt_->setGeometry(kMargin, kMargin, inner, prompt_->sizeHint().height());
    const int entryTop = bottomOf(*prompt_) + kMargin;
    entry_->setGeometry(kMargin, entryTop, inner, entry_->sizeHint().height());
    int buttonsTop = bottomOf(*entry_) + kEntryToButtons;
    if (complaining_) {
      complaint_->setGeometry(kMargin, bottomOf(*entry_) + kButtonGap, inner,
                              complaint_->heightForWidth(inner));
      buttonsTop = bottomOf(*complaint_) + kEntryToButtons;
    }
    const int cancelLeft = clientWidth - kButtonWidth - kMargin;
    cancel_->setGeometry(cancelLeft, buttonsTop, kButtonWidth, kButtonHeight);
    ok_->setGeometry(cancelLeft - kButtonWidth - kButtonGap, buttonsTop, kButtonWidth,
                     kButtonHeight);
    panel_->setGeometry(0, 0, clientWidth, buttonsTop - kMargin);
    setFixedSize(clientWidth, bottomOf(*ok_) + kMargin);
  }

  int frameAllowance() const {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    return owner != nullptr ? owner->frameGeometry().width() - owner->width() : 0;
  }

  static int bottomOf(const QWidget& widget) { return widget.y() + widget.height(); }

  const double min_;
  const double max_;
  const double step_;
  QWidget* panel_;
  QLabel* prompt_;
  QLineEdit* entry_;
  QLabel* complaint_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool complaining_ = false;
  double number_ = 0;
};

// Puts the dialog's frame in the middle of its owner's window, or of the screen without an owner.
// The dialog has no frame yet; it will get one like its owner's.
void Centre(QDialog& dialog, QWidget* owner) {
  QRect area;
  QSize frame = dialog.size();
  if (owner != nullptr) {
    const QWidget* ownerWindow = owner->window();
    area = ownerWindow->frameGeometry();
    frame += ownerWindow->frameGeometry().size() - ownerWindow->size();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->geometry();
  }
  if (area.isValid()) dialog.move(area.center() - QRect(QPoint(), frame).center());
}

}  // namespace

QString NotANumberText() { return QStringLiteral("Hãy nhập một số."); }

QString RangeText(double min, double max) {
  return QStringLiteral("Từ %1 đến %2")
      .arg(QLocale().toString(min, 'g', 15), QLocale().toString(max, 'g', 15));
}

QString OutOfRangeText(double min, double max) {
  return QStringLiteral("Hãy nhập một số từ %1 đến %2.")
      .arg(QLocale().toString(min, 'g', 15), QLocale().toString(max, 'g', 15));
}

bool TMultiInputBox::NumInputBox(QObject* owner, const QString& title, const QString& text,
                                 double min, double max, double step, double& value) {
  QWidget* ownerWidget = qobject_cast<QWidget*>(owner);
  NumberDialog dialog(ownerWidget, title, text, min, max, step);
  Centre(dialog, ownerWidget);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.number();
  return true;
}

}  // namespace vintra

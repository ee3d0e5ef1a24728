/*
 * Plays the user of a modal number box and checks what the call that opened it returns. That call
 * blocks, so a test first hands WhenBoxShows a step, then opens the box; the step runs from a
 * timer inside the box's own event loop. Steps fill the entry, press keys or buttons, and copy
 * what they see into the test's locals, which are checked once the call is back. A step has to end
 * by closing the box, or the call would not return.
 */
#include "gui/desktop/multi_input_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace vintra {
namespace {

// Runs `step` on the number box as soon as it shows (the box blocks the caller meanwhile).
void WhenBoxShows(std::function<void(QDialog&)> step) {
  // Has to be called before the box is opened, since nothing after the opening call runs until the
  // box closes. The step may capture the test's locals by reference, as it runs while the test
  // waits in that call.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, step = std::move(step)] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || box->objectName() != QStringLiteral("numberInputBox")) return;
    // Stopped before the step runs, so that a step which lets events through is not started a
    // second time. The timer is inside its own signal here, hence deleteLater and not delete.
    poll->stop();
    poll->deleteLater();
    step(*box);
  });
  poll->start(20);
}

template <typename T>
T& Part(QDialog& box, const char* name) {
  // Looks the part up by object name, so the box has to keep the names used here: prompt, entry,
  // complaint, ok, cancel and panel.
  T* part = box.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(part, nullptr) << name;
  return *part;
}

// Replaces the whole text at once, so a second Type in the same step starts afresh and does not
// add to the first.
void Type(QDialog& box, const QString& text) { Part<QLineEdit>(box, "entry").setText(text); }

// A key pressed in the entry, as the player presses it.
void PressInEntry(QDialog& box, int key) {
  // sendEvent returns only after the key has been handled, so a step can read the box's state on
  // the next line.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&Part<QLineEdit>(box, "entry"), &press);
}

// How a case leaves the box.
enum class Leave { Enter, OkButton, Escape, CancelButton, CloseBox };

void LeaveBox(QDialog& box, Leave how) {
  switch (how) {
    case Leave::Enter:
      PressInEntry(box, Qt::Key_Return);
      break;
    case Leave::OkButton:
      Part<QPushButton>(box, "ok").click();
      break;
    case Leave::Escape:
      PressInEntry(box, Qt::Key_Escape);
      break;
    case Leave::CancelButton:
      Part<QPushButton>(box, "cancel").click();
      break;
    case Leave::CloseBox:
      box.close();
      break;
  }
}

// The speed question as the game window asks it.
bool AskSpeed(double& value, QWidget* owner = nullptr) {
  // Range 0.4 to 10 in steps of 0.1. The expected numbers and the OutOfRangeText(0.4, 10) check in
  // the tests below rest on these arguments.
  TMultiInputBox input;
  return input.NumInputBox(owner, "Cheat Speed", "Nhập tỉ lệ cheat speed", 0.4, 10, 0.1, value);
}

// Keeps the locale that numbers are read in, and puts the previous one back.
class ScopedLocale {
 public:
  // previous_ is a default-made QLocale, which is a copy of the current default. Members are
  // initialised before the body runs, so it holds the old locale by the time setDefault replaces
  // it.
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(previous_); }
  // A copy would put the old locale back a second time, perhaps after another one had been set.
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  QLocale previous_;
};

struct AnswerCase {
  const char* typed;
  Leave leave;
  bool confirmed;
  double value;  // after the call; the value in is 1
};

// Either decimal mark is read whatever the user's locale, and a group separator is never taken
// for one: "1,700" is 1.7, not 1700. Both ends of the range are in it.
TEST(MultiInputBoxTest, ReturnsWhatThePlayerTypedOrKeepsTheValueOnCancel) {
  const AnswerCase cases[] = {
      {"10", Leave::Enter, true, 10},     {"0.4", Leave::OkButton, true, 0.4},
      {" 7 ", Leave::Enter, true, 7},     {"2,5", Leave::Enter, true, 2.5},
      {"1,700", Leave::Enter, true, 1.7}, {"1.700", Leave::Enter, true, 1.7},
      {"3", Leave::Escape, false, 1},     {"3", Leave::CancelButton, false, 1},
      {"3", Leave::CloseBox, false, 1},
  };
  // The two locales swap the roles of point and comma: "1.700" would be 1700 by German grouping
  // and "1,700" would be 1700 by American grouping, yet both have to give 1.7 under either.
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany)}) {
    const ScopedLocale user(locale);
    for (const AnswerCase& answer : cases) {
      SCOPED_TRACE(locale.name().toStdString() + " " + answer.typed);
      WhenBoxShows([&](QDialog& box) {
        Type(box, QString::fromLatin1(answer.typed));
        LeaveBox(box, answer.leave);
      });
      // Differs from every number typed in the cases, so a cancelled box that wrote its entry
      // back, 3 for instance, would show.
      double value = 1;
      EXPECT_EQ(AskSpeed(value), answer.confirmed);
      EXPECT_DOUBLE_EQ(value, answer.value);
    }
  }
}

TEST(MultiInputBoxTest, TextThatIsNotANumberKeepsTheBoxOpenAndSaysSo) {
  const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  // Both marks together, or one mark twice, make no number, even where the locale would group that
  // way: German reads "1.000,5" as 1000.5.
  for (const char* typed : {"1.000,5", "1.700.000", "", "abc"}) {
    SCOPED_TRACE(typed);
    bool stayedOpen = false;
    bool complained = false;
    WhenBoxShows([&](QDialog& box) {
      Type(box, QString::fromLatin1(typed));
      PressInEntry(box, Qt::Key_Return);
      stayedOpen = box.isVisible();
      const QLabel& complaint = Part<QLabel>(box, "complaint");
      complained = complaint.isVisible() && complaint.text() == NotANumberText();
      // A good entry has to follow, as it is what closes the box. It also shows that a complaint
      // does not block the next try.
      Type(box, QStringLiteral("1,5"));
      PressInEntry(box, Qt::Key_Return);
    });
    double value = 1;
    EXPECT_TRUE(AskSpeed(value));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(complained);
    EXPECT_DOUBLE_EQ(value, 1.5);
  }
}

// The game would take a number outside the range as another value (a turn time of 0 as 1), so the
// box keeps it back, says what the range is, and takes a number inside it.
TEST(MultiInputBoxTest, ANumberOutsideTheRangeKeepsTheBoxOpenAndSaysSo) {
  // "10.01" and "0,3" lie just outside the two ends, 10 and 0.4, so a range check that rounds or
  // is loose by a step would show.
  for (const char* typed : {"50", "10.01", "0,3", "-2.5", "0", "99999999999"}) {
    SCOPED_TRACE(typed);
    QString complaint;
    bool shownWhole = false;
    bool stayedOpen = false;
    WhenBoxShows([&](QDialog& box) {
      Type(box, QString::fromLatin1(typed));
      PressInEntry(box, Qt::Key_Return);
      stayedOpen = box.isVisible();
      const QLabel& said = Part<QLabel>(box, "complaint");
      // A hidden complaint leaves the string empty, and the comparison with OutOfRangeText then
      // fails.
      if (said.isVisible()) complaint = said.text();
      // The text is whole when the label wraps, is at least as tall as the wrapped text needs at
      // its width, and ends inside the box and above the buttons.
      shownWhole = said.wordWrap() && said.height() >= said.heightForWidth(said.width()) &&
                   said.geometry().right() < box.width() &&
                   said.geometry().bottom() < Part<QPushButton>(box, "ok").y();
      Type(box, QStringLiteral("2"));
      PressInEntry(box, Qt::Key_Return);
    });
    double value = 1;
    EXPECT_TRUE(AskSpeed(value));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(complaint, OutOfRangeText(0.4, 10));
    EXPECT_TRUE(shownWhole);
    EXPECT_DOUBLE_EQ(value, 2);
  }
}

struct StepCase {
  const char* typed;
  std::vector<int> keys;  // pressed in the entry, in order
  const char* shown;      // the entry's text after them
  double value;           // confirmed with Enter
};

// Up and Down move the number by the box's step and never leave its range; an entry that holds no
// number starts from the low end. The number is shown with the player's decimal mark.
TEST(MultiInputBoxTest, TheArrowKeysStepTheNumberWithinTheRange) {
  // From an empty entry, three Ups give 0.4, 0.5, 0.6: the first only enters the range. From
  // "9.95" one step would be 10.05, so it stops at 10 and the second Up stays there. "50" is
  // pulled to 10 even by Up.
  const StepCase cases[] = {
      {"", {Qt::Key_Up}, "0.4", 0.4},
      {"", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, "0.6", 0.6},
      {"abc", {Qt::Key_Down}, "0.4", 0.4},
      {"0.5", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "0.4", 0.4},
      {"9.95", {Qt::Key_Up, Qt::Key_Up}, "10", 10},
      {"2,5", {Qt::Key_Down}, "2.4", 2.4},
      {"50", {Qt::Key_Up}, "10", 10},
  };
  const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
  for (const StepCase& step : cases) {
    SCOPED_TRACE(std::string(step.typed) + " -> " + step.shown);
    QString shown;
    WhenBoxShows([&](QDialog& box) {
      Type(box, QString::fromLatin1(step.typed));
      for (const int key : step.keys) PressInEntry(box, key);
      shown = Part<QLineEdit>(box, "entry").text();
      // Confirms the stepped entry as it stands, so the value returned can be checked against the
      // text shown.
      PressInEntry(box, Qt::Key_Return);
    });
    double value = 1;
    EXPECT_TRUE(AskSpeed(value));
    EXPECT_EQ(shown, QString::fromLatin1(step.shown));
    EXPECT_DOUBLE_EQ(value, step.value);
  }
}

TEST(MultiInputBoxTest, TheTurnBoxStepsByWholeTurnsWithTheLocalesDecimalMark) {
  const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  QStringList shown;
  WhenBoxShows([&](QDialog& box) {
    Type(box, QStringLiteral("5"));
    // From 5 in a range that ends at 6: Up gives 6, the second Up stays at 6, then the two Downs
    // give 5 and 4.
    for (const int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
      PressInEntry(box, key);
      shown.append(Part<QLineEdit>(box, "entry").text());
    }
    // A step adds to the number and does not round it to a whole turn: 1,5 becomes 2,5.
    Type(box, QStringLiteral("1,5"));
    PressInEntry(box, Qt::Key_Up);
    shown.append(Part<QLineEdit>(box, "entry").text());
    PressInEntry(box, Qt::Key_Return);
  });
  double value = 1;
  TMultiInputBox input;
  EXPECT_TRUE(
      input.NumInputBox(nullptr, "Tăng thời gian turn", "Nhập thời gian turn:", 1, 6, 1, value));
  EXPECT_EQ(shown, (QStringList{"6", "6", "5", "4", "2,5"}));
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(MultiInputBoxTest, AFailedEntryCanStillBeCancelled) {
  // The entry is still empty, so Return is turned down and the box stays; Escape then has to close
  // it with the value untouched.
  WhenBoxShows([](QDialog& box) {
    PressInEntry(box, Qt::Key_Return);
    PressInEntry(box, Qt::Key_Escape);
  });
  double value = 6;
  EXPECT_FALSE(AskSpeed(value));
  EXPECT_DOUBLE_EQ(value, 6);
}

TEST(MultiInputBoxTest, IsLaidOutOnAWhitePanelAndCentredOnItsOwner) {
  QWidget owner;
  owner.setGeometry(100, 120, 600, 400);
  owner.show();
  QString title;
  QString prompt;
  QString entryText;
  QRect label, entry, ok, cancel, panel, outer;
  QSize client;
  QColor panelColour;
  bool modal = false;
  // Sizes and texts are copied out while the box is open, because they are compared only after the
  // call has returned.
  WhenBoxShows([&](QDialog& box) {
    title = box.windowTitle();
    prompt = Part<QLabel>(box, "prompt").text();
    entryText = Part<QLineEdit>(box, "entry").text();
    label = Part<QLabel>(box, "prompt").geometry();
    entry = Part<QLineEdit>(box, "entry").geometry();
    ok = Part<QPushButton>(box, "ok").geometry();
    cancel = Part<QPushButton>(box, "cancel").geometry();
    QWidget& white = Part<QWidget>(box, "panel");
    panel = white.geometry();
    panelColour = white.palette().color(QPalette::Window);
    outer = box.frameGeometry();
    client = box.size();
    modal = box.windowModality() == Qt::ApplicationModal && box.isModal();
    EXPECT_TRUE(Part<QPushButton>(box, "ok").isDefault());
    box.reject();
  });
  double value = 6;
  TMultiInputBox input;
  EXPECT_FALSE(
      input.NumInputBox(&owner, "Tăng thời gian turn", "Nhập thời gian turn:", 1, 6, 1, value));

  EXPECT_EQ(title, QStringLiteral("Tăng thời gian turn"));
  // The box adds the range to the prompt as a second line.
  EXPECT_EQ(prompt, QStringLiteral("Nhập thời gian turn:\nTừ 1 đến 6"));
  EXPECT_EQ(entryText, QString()) << "the value in is not shown";
  EXPECT_TRUE(modal);
  EXPECT_EQ(outer.width(), 200);
  // The outer width of 200 includes any window frame, so the parts are measured against the client
  // width. With no frame that is 200 as well, and the label is 200 - 16 = 184 wide, with 8 free on
  // each side.
  const int clientWidth = client.width();
  EXPECT_EQ(label.topLeft(), QPoint(8, 8));
  EXPECT_EQ(label.width(), clientWidth - 16);
  EXPECT_EQ(entry.left(), 8);
  EXPECT_EQ(entry.top(), label.y() + label.height() + 8);
  EXPECT_EQ(entry.width(), clientWidth - 16);
  EXPECT_EQ(cancel.top(), entry.y() + entry.height() + 16);
  EXPECT_EQ(cancel.left(), clientWidth - cancel.width() - 8);
  EXPECT_EQ(ok.top(), cancel.top());
  EXPECT_EQ(ok.left(), cancel.left() - ok.width() - 4);
  EXPECT_EQ(client.height(), ok.y() + ok.height() + 8);
  // The buttons start 16 below the entry and the panel ends 8 above them, so the white reaches 8
  // below the entry.
  EXPECT_EQ(panel, QRect(0, 0, clientWidth, ok.top() - 8));
  EXPECT_EQ(panelColour, QColor(Qt::white));
  // One pixel is allowed because QRect::center() rounds to whole pixels when a side is even.
  EXPECT_LE((outer.center() - owner.frameGeometry().center()).manhattanLength(), 1);
}

}  // namespace
}  // namespace vintra

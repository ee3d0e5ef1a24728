/*
 * Drives the flash-sale window by its buttons and boxes and compares, call by call, what it asks
 * of the game window. The form is given a function that returns its target, so the fixture can
 * swap or remove the target between clicks. Items come in as JSON through SetItems and become
 * rows; Start reads the checked rows and the two number boxes into one packet, then shrinks and
 * slows the game, and Stop or closing undoes that. The last test covers the window that the whole
 * process shares, which ShowFlashSaleForm makes once and reuses.
 */
#include "gui/game_window/flash_sale_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "gui/game_window/sale_item_frame.h"
#include "support/fake_message_boxes.h"

namespace vintra {
namespace {

// A game window that only records what the flash-sale window asks of it, one line per call.
class RecordingTarget final : public FlashSaleTarget {
 public:
  void SendPacket(const QString& eventName, Json eventData) override {
    // Tests compare the dumped text as it stands, so the order of the keys in a packet and the
    // type of each value count as well.
    calls.push_back(eventName.toStdString() + " " + eventData.dump());
  }
  void MiniSize() override { calls.emplace_back("MiniSize"); }
  void RestoreSize() override { calls.emplace_back("RestoreSize"); }
  void cheatSpeedApply(double value) override {
    // Going through Json fixes how a number is written: 0.4 gives "0.4" and a whole 5 gives "5.0".
    calls.push_back("cheatSpeedApply " + Json(value).dump());
    // The new speed is reported back by CurrentSpeed, as in a running game. A second start
    // therefore sees 0.4 and not the speed from before the first.
    speed = value;
  }
  double CurrentSpeed() const override { return speed; }

  std::vector<std::string> calls;
  double speed = 1.7;
};

using Calls = std::vector<std::string>;

class FlashSaleFormTest : public ::testing::Test {
 protected:
  void click(const char* button) {
    // The name must be the object name of a button in the form, since the pointer found is used
    // unchecked.
    form_.findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }
  QSpinBox& numberBox(const char* name) {
    return *form_.findChild<QSpinBox*>(QString::fromLatin1(name));
  }

  RecordingTarget target_;
  FlashSaleTarget* current_ = &target_;
  // The function reads current_ at each call, so a test changes the target by assigning the
  // pointer. The form is declared last and is destroyed first, while the target it may still call
  // is alive.
  TFlashSaleForm form_{nullptr, [this] { return current_; }};
};

// The second item has numbers as ids and the others have text, so both forms go through the same
// tests.
const Json kThreeItems = Json::parse(R"([
  {"name": "Cánh thiên thần", "bagId": "11", "templateId": "7001"},
  {"name": "Đá cường hóa", "bagId": 22, "templateId": 7002},
  {"name": "Thú cưng", "bagId": "33", "templateId": "7003"}
])");

TEST_F(FlashSaleFormTest, IsLaidOutAsDesigned) {
  EXPECT_TRUE(form_.isWindow());
  EXPECT_EQ(form_.windowType(), Qt::Window);
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Flash Sale Setting"));
  EXPECT_EQ(form_.size(), QSize(476, 532));
  struct Place {
    const char* name;
    QRect geometry;
    QString text;
  };
  const Place places[] = {
      {"btnLoad", {5, 33, 169, 25}, "Tải danh sách vật phẩm"},
      {"btnStart", {312, 34, 75, 25}, "Bắt đầu"},
      {"btnStop", {393, 34, 75, 25}, "Kết thúc"},
      {"nbEarly", {384, 7, 65, 21}, {}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const auto* widget = form_.findChild<QWidget*>(QString::fromLatin1(place.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), place.geometry);
    // Only buttons have their text compared; nbEarly is a number box, and its entry leaves the
    // text empty.
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), place.text);
    }
  }
  // Each label shows its whole text, in the interface font of the machine, at its designed place
  // or pushed aside from it, and never under the box it names.
  const struct {
    const char* label;
    QString text;
    QRect designed;
    const char* box;
  } labels[] = {
      {"Label3", "Chu kỳ quét", {5, 6, 60, 21}, "nbCycle"},
      {"Label1", "Spam trước", {320, 7, 58, 21}, "nbEarly"},
  };
  for (const auto& place : labels) {
    SCOPED_TRACE(place.label);
    const auto& label = *form_.findChild<QLabel*>(QString::fromLatin1(place.label));
    const auto& box = *form_.findChild<QWidget*>(QString::fromLatin1(place.box));
    EXPECT_EQ(label.text(), place.text);
    // The larger of the two widths is the floor. With a font that needs 70 pixels for Label3,
    // designed 60 wide, the label must have at least 70.
    EXPECT_GE(label.width(), std::max(place.designed.width(), label.sizeHint().width()));
    EXPECT_EQ(label.y(), place.designed.y());
    // A rectangle's right edge is x plus width minus 1, the last column it covers, so a label may
    // end directly beside its box but not share a column with it.
    EXPECT_LT(label.geometry().right(), box.x());
    EXPECT_GE(label.x(), 0);
  }
  struct Range {
    const char* name;
    int min, max, value;
  };
  for (const Range& range : {Range{"nbCycle", 8, 100, 20}, Range{"nbEarly", 0, 60000, 0}}) {
    SCOPED_TRACE(range.name);
    const QSpinBox& box = numberBox(range.name);
    EXPECT_EQ(box.minimum(), range.min);
    EXPECT_EQ(box.maximum(), range.max);
    EXPECT_EQ(box.value(), range.value);
  }
  form_.show();
  const auto* scrollBox = form_.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
  // The scroll area takes all that is left below the controls: 532 - 65 = 467 pixels in height,
  // over the full width.
  EXPECT_EQ(scrollBox->geometry(), QRect(0, 65, 476, 532 - 65));
  form_.hide();
}

TEST_F(FlashSaleFormTest, LoadAsksTheToolModuleForTheList) {
  click("btnLoad");
  EXPECT_EQ(target_.calls, Calls{"flashSaleLoadList {}"});
}

TEST_F(FlashSaleFormTest, SetItemsMakesOneUncheckedRowPerItemInOrder) {
  form_.SetItems(kThreeItems);
  ASSERT_EQ(form_.Rows().size(), 3U);
  const TSaleItemFrame& second = *form_.Rows()[1];
  EXPECT_EQ(second.CheckBox1()->text(), QStringLiteral("Đá cường hóa"));
  EXPECT_EQ(second.BagId(), QStringLiteral("22"));
  EXPECT_EQ(second.TemplateId(), QStringLiteral("7002"));
  for (const TSaleItemFrame* row : form_.Rows()) {
    EXPECT_FALSE(row->CheckBox1()->isChecked());
    EXPECT_EQ(row->AmountBox()->value(), 1);
    EXPECT_EQ(row->height(), 21);
  }
  // The amount box ends at 402 + 66 = 468, 8 pixels short of the form's width of 476.
  EXPECT_EQ(form_.Rows()[0]->AmountBox()->geometry(), QRect(402, 0, 66, 21));
}

TEST_F(FlashSaleFormTest, ANewListReplacesTheRowsAndAnEmptyOneClearsThem) {
  form_.SetItems(kThreeItems);
  form_.Rows()[0]->CheckBox1()->setChecked(true);
  form_.SetItems(Json::parse(R"([{"name": "Mới", "bagId": "99", "templateId": "1"}])"));
  ASSERT_EQ(form_.Rows().size(), 1U);
  EXPECT_EQ(form_.Rows()[0]->BagId(), QStringLiteral("99"));
  EXPECT_FALSE(form_.Rows()[0]->CheckBox1()->isChecked());
  // Counting the child widgets as well shows that the old frames are destroyed within SetItems,
  // not merely dropped from the list or left for the event loop to delete.
  EXPECT_EQ(form_.findChildren<TSaleItemFrame*>().size(), 1);

  form_.SetItems(Json::array());
  EXPECT_TRUE(form_.Rows().empty());
  EXPECT_TRUE(form_.findChildren<TSaleItemFrame*>().isEmpty());
}

TEST_F(FlashSaleFormTest, AFaultyItemRaisesAndKeepsTheRowsBeforeIt) {
  // The second item is the faulty one in each list: no bagId, an array as bagId, then an object as
  // name. In the first list a good third item follows, which must not get a row either.
  const char* faulty[] = {
      R"([{"name": "A", "bagId": "1", "templateId": "1"}, {"name": "B", "templateId": "2"},
          {"name": "C", "bagId": "3", "templateId": "3"}])",
      R"([{"name": "A", "bagId": "1", "templateId": "1"}, {"name": "B", "bagId": [1],
          "templateId": "2"}])",
      R"([{"name": "A", "bagId": "1", "templateId": "1"}, {"name": {}, "bagId": "2",
          "templateId": "2"}])",
  };
  for (const char* list : faulty) {
    SCOPED_TRACE(list);
    EXPECT_THROW(form_.SetItems(Json::parse(list)), JsonLookupError);
    // From the second pass on, a count of one also shows that the row left by the failed list
    // before it was cleared.
    ASSERT_EQ(form_.Rows().size(), 1U);
    EXPECT_EQ(form_.Rows()[0]->BagId(), QStringLiteral("1"));
    EXPECT_EQ(form_.findChildren<TSaleItemFrame*>().size(), 1);
  }
}

TEST_F(FlashSaleFormTest, StartSendsTheCheckedItemsThenShrinksAndSlowsTheGame) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, int>> checked;  // row and amount
    int cycle;
    int early;
    std::string payload;
  };
  // The first case checks row 2 before row 0, yet the packet must list id 11 before id 33: the
  // order is that of the rows, not of the ticking. The second uses the lowest cycle, 8, and the
  // highest early value, 60000.
  const Case cases[] = {
      {"two rows in row order",
       {{2, 1}, {0, 3}},
       50,
       300,
       R"({"enable":true,"items":[{"id":"11","amount":3},{"id":"33","amount":1}],)"
       R"("cycle":50,"early":300})"},
      {"a number id goes as text",
       {{1, 12}},
       8,
       60000,
       R"({"enable":true,"items":[{"id":"22","amount":12}],"cycle":8,"early":60000})"},
  };
  for (const Case& start : cases) {
    SCOPED_TRACE(start.name);
    // Fresh rows start unchecked, so no tick from the case before gets into this packet.
    form_.SetItems(kThreeItems);
    for (const auto& [index, amount] : start.checked) {
      const TSaleItemFrame& row = *form_.Rows()[index];
      row.CheckBox1()->setChecked(true);
      row.AmountBox()->setValue(amount);
    }
    numberBox("nbCycle").setValue(start.cycle);
    numberBox("nbEarly").setValue(start.early);
    target_.calls.clear();

    click("btnStart");

    EXPECT_EQ(target_.calls,
              (Calls{"flashSaleToggle " + start.payload, "MiniSize", "cheatSpeedApply 0.4"}));
    // Ends the hunt, so that the next case starts from a stopped form with the speed back at 1.7.
    click("btnStop");
  }
}

TEST_F(FlashSaleFormTest, StartWithoutACheckedItemSaysSoAndStartsNothing) {
  ScopedMessageBoxes boxes;
  form_.SetItems(kThreeItems);
  click("btnStart");
  EXPECT_TRUE(target_.calls.empty());
  EXPECT_EQ(boxes->texts(), QStringList{TFlashSaleForm::NoItemCheckedText()});
}

// Stopping gives the game back what starting took: its full size and the speed from before the
// first start; closing the window in a hunt stops it the same way.
TEST_F(FlashSaleFormTest, StopAndCloseGiveTheGameBackItsSizeAndSpeed) {
  form_.SetItems(kThreeItems);
  form_.Rows()[0]->CheckBox1()->setChecked(true);
  click("btnStart");
  // At this second start the game already runs at 0.4. The speed to give back must stay the 1.7
  // noted at the first one, or the stop would leave the game slow.
  click("btnStart");
  target_.calls.clear();
  click("btnStop");
  EXPECT_EQ(target_.calls,
            (Calls{R"(flashSaleToggle {"enable":false})", "RestoreSize", "cheatSpeedApply 1.7"}));

  // A speed chosen after a stop is the one the next start has to note, so closing must give back 5
  // and not the earlier 1.7.
  target_.speed = 5;
  click("btnStart");
  form_.show();
  target_.calls.clear();
  form_.close();
  EXPECT_EQ(target_.calls,
            (Calls{R"(flashSaleToggle {"enable":false})", "RestoreSize", "cheatSpeedApply 5.0"}));
  target_.calls.clear();
  form_.show();
  form_.close();
  // The hunt ended with the first close, so closing again sends nothing and leaves size and speed
  // alone.
  EXPECT_TRUE(target_.calls.empty());
}

TEST_F(FlashSaleFormTest, TypedButUnconfirmedNumbersCount) {
  form_.SetItems(kThreeItems);
  form_.Rows()[0]->CheckBox1()->setChecked(true);
  // The text goes straight into the inner line edit, without Enter. The later click() does not
  // move the focus either, so no box is left in the usual way that would confirm its text.
  form_.Rows()[0]->AmountBox()->findChild<QLineEdit*>()->setText(QStringLiteral("5"));
  numberBox("nbCycle").findChild<QLineEdit*>()->setText(QStringLiteral("30"));
  click("btnStart");
  ASSERT_FALSE(target_.calls.empty());
  EXPECT_EQ(target_.calls[0], R"(flashSaleToggle {"enable":true,"items":[{"id":"11","amount":5}],)"
                              R"("cycle":30,"early":0})");
}

TEST_F(FlashSaleFormTest, StopOnlyTellsTheToolModuleToStop) {
  form_.SetItems(kThreeItems);
  form_.Rows()[0]->CheckBox1()->setChecked(true);
  click("btnStop");
  // Nothing was started, so there is no size or speed to give back; the stop packet goes out all
  // the same.
  EXPECT_EQ(target_.calls, Calls{R"(flashSaleToggle {"enable":false})"});
}

TEST_F(FlashSaleFormTest, TheButtonsActOnTheTargetOfTheMomentAndNothingWithoutOne) {
  RecordingTarget newer;
  current_ = &newer;
  click("btnLoad");
  EXPECT_EQ(newer.calls, Calls{"flashSaleLoadList {}"});
  EXPECT_TRUE(target_.calls.empty());

  current_ = nullptr;
  // Without a target each button must return quietly. The count stays at the one call made before
  // the target was taken away.
  for (const char* button : {"btnLoad", "btnStart", "btnStop"}) click(button);
  EXPECT_EQ(newer.calls.size(), 1U);
}

TEST_F(FlashSaleFormTest, ClosingOnlyHidesAndKeepsTheRows) {
  form_.SetItems(kThreeItems);
  form_.Rows()[2]->CheckBox1()->setChecked(true);
  form_.show();
  // QWidget::close returns false when the close event is refused. The form refuses it and hides
  // itself, which is why its rows outlive the closing.
  EXPECT_FALSE(form_.close());
  EXPECT_TRUE(form_.isHidden());
  form_.show();
  ASSERT_EQ(form_.Rows().size(), 3U);
  EXPECT_TRUE(form_.Rows()[2]->CheckBox1()->isChecked());
  form_.hide();
}

// The game window's command: one window per process, its caption the automation note or else
// the account name, shown each time.
TEST(ShowFlashSaleFormTest, MakesOneWindowAndSetsItsCaptionEachTime) {
  RecordingTarget target;
  QWidget owner;
  auto source = [&target]() -> FlashSaleTarget* { return &target; };
  // Holds only while nothing earlier in the process has called ShowFlashSaleForm and left its
  // window alive.
  ASSERT_EQ(CurrentFlashSaleForm(), nullptr);

  TFlashSaleForm& first = ShowFlashSaleForm(&owner, source, QString(), "player1");
  EXPECT_EQ(CurrentFlashSaleForm(), &first);
  EXPECT_EQ(first.parentWidget(), &owner);
  EXPECT_TRUE(first.isWindow());
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.windowTitle(), QStringLiteral("player1"));
  first.close();

  // Here both texts are given and the note wins over the account name; the first call had an empty
  // note and fell back to "player1". The null owner does not lead to a second window.
  TFlashSaleForm& again = ShowFlashSaleForm(nullptr, source, "Clone 3", "player1");
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ(again.windowTitle(), QStringLiteral("Clone 3"));
  again.findChild<QPushButton*>(QStringLiteral("btnLoad"))->click();
  EXPECT_EQ(target.calls, Calls{"flashSaleLoadList {}"});
  again.hide();
}

}  // namespace
}  // namespace vintra

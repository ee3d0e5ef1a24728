/*
 * Lets the user pick flash sale items and starts or stops the hunt for them in the game window.
 * SetItems builds the rows, and btnStart_OnClick sends the ticked ones with the timing numbers,
 * then changes the game's size and speed. speedBeforeHunt_ ties start and stop together: it holds
 * the speed to go back to, and while it is set, closing the form also runs the stop. The form is
 * hidden rather than destroyed on closing, and ShowFlashSaleForm brings the same one back.
 */
#include "gui/game_window/flash_sale_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "base/log.h"
#include "gui/desktop/window_beside.h"
#include "gui/game_window/sale_item_frame.h"
#include "ports/message_box.h"

namespace vintra {
namespace {

constexpr int kClientWidth = 476;
constexpr int kClientHeight = 532;
constexpr int kPanelHeight = 65;

// Empties itself when the form is deleted with its owner, which is how ShowFlashSaleForm knows to
// make another.
QPointer<TFlashSaleForm>& CurrentForm() {
  static QPointer<TFlashSaleForm> form;
  return form;
}

// A label at its designed place, widened where the interface font needs more room for its text:
// vertically centred text, no sizing of its own after that.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Only the width can grow, and only to the right: a 60-pixel place whose text needs 70 becomes
  // 70 wide, while one that needs 50 stays at 60. Neighbours are not moved here; that is left to
  // KeepRightOf and KeepLeftOf.
  label->setGeometry(
      place.adjusted(0, 0, std::max(0, label->sizeHint().width() - place.width()), 0));
  return label;
}

// Keeps a widget `gap` pixels right of another that may have grown.
void KeepRightOf(QWidget& widget, const QWidget& left, int gap) {
  // QRect::right() is the last pixel inside the rectangle, hence the 1. A label at x 5, 60 wide,
  // ends at 64, so with a gap of 7 the widget belongs at 72; if the label grew to 70, at 82. The
  // widget never moves left of its designed place.
  widget.move(std::max(widget.x(), left.geometry().right() + 1 + gap), widget.y());
}

// Keeps a widget `gap` pixels left of another, moving it left as far as it has grown.
void KeepLeftOf(QWidget& widget, const QWidget& right, int gap) {
  // With the right neighbour at 384, a gap of 6 and a width of 58, the widget stays at 320; grown
  // to 66, it moves to 312.
  widget.move(std::min(widget.x(), right.x() - gap - widget.width()), widget.y());
}

QSpinBox* AddNumberBox(QWidget* parent, const char* name, const QRect& place, int min, int max,
                       int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // Set ahead of the value, which the box would otherwise clamp to its default range of 0 to 99.
  box->setRange(min, max);
  box->setValue(value);
  box->setGeometry(place);
  return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  return button;
}

// The number a box holds, taking in text the player typed but has not confirmed yet.
int NumberOf(QSpinBox& box) {
  box.interpretText();
  return box.value();
}

}  // namespace

// A Qt::Window with an owner stays a normal window to the window system (not a transient
// dialog), so it gets its own taskbar button, and it goes when its owner goes.
TFlashSaleForm::TFlashSaleForm(QWidget* owner, FlashSaleTargetSource target)
    : QWidget(owner, Qt::Window), target_(std::move(target)) {
  setObjectName(QStringLiteral("FlashSaleForm"));
  setWindowTitle(QStringLiteral("Flash Sale Setting"));
  resize(kClientWidth, kClientHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFixedHeight(kPanelHeight);
  // The places were designed for an 8-point interface font; the panel keeps that size, so its
  // labels fit them.
  QFont designFont = panel->font();
  designFont.setPointSize(8);
  // Must come before the labels are added: they inherit this font, and AddLabel measures their
  // text in it.
  panel->setFont(designFont);
  layout->addWidget(panel);
  auto* scrollBox = new QScrollArea(this);
  scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
  scrollBox->setWidgetResizable(true);
  auto* rowsArea = new QWidget(scrollBox);
  rowsLayout_ = new QVBoxLayout(rowsArea);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  // Rows are inserted in front of this stretch, which keeps them packed at the top.
  rowsLayout_->addStretch();
  scrollBox->setWidget(rowsArea);
  layout->addWidget(scrollBox, 1);

  const QLabel* cycleLabel =
      AddLabel(panel, "Label3", QStringLiteral("Chu kỳ quét"), {5, 6, 60, 21});
  nbCycle_ = AddNumberBox(panel, "nbCycle", {72, 6, 49, 21}, 8, 100, 20);
  // This group is laid out from left to right, each widget after the one before it has its final
  // place. If the label pushes the box from 72 to 82, the box ends at 130 and the "ms" label moves
  // from 127 to 137.
  KeepRightOf(*nbCycle_, *cycleLabel, 7);
  KeepRightOf(*AddLabel(panel, "Label4", QStringLiteral("ms"), {127, 6, 20, 21}), *nbCycle_, 6);
  QLabel* earlyLabel = AddLabel(panel, "Label1", QStringLiteral("Spam trước"), {320, 7, 58, 21});
  nbEarly_ = AddNumberBox(panel, "nbEarly", {384, 7, 65, 21}, 0, 60000, 0);
  // This group grows to the left instead: its box and "ms" label are fixed near the right edge,
  // where the last label's place ends at 475 of the 476 pixels.
  KeepLeftOf(*earlyLabel, *nbEarly_, 6);
  AddLabel(panel, "Label2", QStringLiteral("ms"), {455, 7, 20, 21});
  connect(AddButton(panel, "btnLoad", QStringLiteral("Tải danh sách vật phẩm"), {5, 33, 169, 25}),
          &QPushButton::clicked, this, &TFlashSaleForm::btnLoad_OnClick);
  connect(AddButton(panel, "btnStart", QStringLiteral("Bắt đầu"), {312, 34, 75, 25}),
          &QPushButton::clicked, this, &TFlashSaleForm::btnStart_OnClick);
  connect(AddButton(panel, "btnStop", QStringLiteral("Kết thúc"), {393, 34, 75, 25}),
          &QPushButton::clicked, this, &TFlashSaleForm::btnStop_OnClick);
}

// Starts from nothing each time: ticks and amounts in the old rows don't carry over to the new
// list.
void TFlashSaleForm::SetItems(const Json& list) {
  VtLog(QString::fromStdString(list.dump()));
  // A deleted widget leaves its layout by itself, so afterwards only the stretch remains there.
  for (TSaleItemFrame* row : rows_) delete row;
  rows_.clear();
  for (const Json& item : *Lookup<JsonArrayRef>(list, "")) {
    const auto name = Lookup<QString>(item, "name");
    auto bagId = Lookup<QString>(item, "bagId");
    auto templateId = Lookup<QString>(item, "templateId");
    auto* row = new TSaleItemFrame(name, std::move(bagId), std::move(templateId),
                                   rowsLayout_->parentWidget());
    // Inserted at the count of rows so far, which keeps the list's order and the stretch last: the
    // first row goes in at 0, the second at 1.
    rowsLayout_->insertWidget(static_cast<int>(rows_.size()), row);
    rows_.push_back(row);
  }
}

void TFlashSaleForm::btnLoad_OnClick() {
  if (FlashSaleTarget* target = Target()) {
    target->SendPacket(QStringLiteral("flashSaleLoadList"), Json::object());
  }
}

QString TFlashSaleForm::NoItemCheckedText() {
  return QStringLiteral("Hãy chọn ít nhất một vật phẩm để săn.");
}

void TFlashSaleForm::btnStart_OnClick() {
  FlashSaleTarget* target = Target();
  if (target == nullptr) return;
  Json items = Json::array();
  for (TSaleItemFrame* row : rows_) {
    if (!row->CheckBox1()->isChecked()) continue;
    items.push_back(
        Json{{"id", row->BagId().toStdString()}, {"amount", NumberOf(*row->AmountBox())}});
  }
  // Nothing has been sent or changed at this point, so a hunt that is already running goes on as
  // it was. Without a game window the method has returned earlier, and this message doesn't
  // appear.
  if (items.empty()) {
    messageBoxes().showPlain(NoItemCheckedText());
    return;
  }
  Json toggle = Json::object();
  toggle["enable"] = true;
  toggle["items"] = std::move(items);
  toggle["cycle"] = NumberOf(*nbCycle_);
  toggle["early"] = NumberOf(*nbEarly_);
  target->SendPacket(QStringLiteral("flashSaleToggle"), std::move(toggle));
  // A second start keeps the speed from before the first.
  if (!speedBeforeHunt_) speedBeforeHunt_ = target->CurrentSpeed();
  // Comes after the speed was stored, since the next call replaces it. Started at speed 1.5, the
  // form stores 1.5 and applies 0.4; a second start applies 0.4 again, and the stop brings back
  // 1.5.
  target->MiniSize();
  target->cheatSpeedApply(0.4);
}

void TFlashSaleForm::btnStop_OnClick() {
  FlashSaleTarget* target = Target();
  if (target == nullptr) return;
  target->SendPacket(QStringLiteral("flashSaleToggle"), Json{{"enable", false}});
  // Takes the stored speed and clears it in one step, so size and speed are restored once per
  // hunt. A stop with no start before it still sends the packet but leaves size and speed alone.
  if (const std::optional<double> speed = std::exchange(speedBeforeHunt_, std::nullopt)) {
    target->RestoreSize();
    target->cheatSpeedApply(*speed);
  }
}

void TFlashSaleForm::closeEvent(QCloseEvent* event) {
  // A hidden form has no stop button to press, so a running hunt ends here first. If the game
  // window is gone, the stop returns early and the form is still hidden.
  if (speedBeforeHunt_) btnStop_OnClick();
  event->ignore();
  hide();
}

// Asked again for each action, as the answer may differ from one click to the next. Null means
// there is nothing to act on, and that has been logged.
FlashSaleTarget* TFlashSaleForm::Target() const {
  FlashSaleTarget* target = target_ ? target_() : nullptr;
  if (target == nullptr) VtLog(QStringLiteral("Flash sale: no game window to act on"));
  return target;
}

// May be null: before the first ShowFlashSaleForm and after the form went with its owner.
TFlashSaleForm* CurrentFlashSaleForm() { return CurrentForm(); }

TFlashSaleForm& ShowFlashSaleForm(QWidget* owner, const FlashSaleTargetSource& target,
                                  const QString& autoNote, const QString& userName) {
  QPointer<TFlashSaleForm>& form = CurrentForm();
  if (form.isNull()) {
    form = new TFlashSaleForm(owner, target);
    // Placed only when new, and before it is shown; later calls leave the form where the user has
    // moved it.
    if (owner != nullptr) PlaceWindowBeside(*form, *owner);
  }
  form->setWindowTitle(autoNote.isEmpty() ? userName : autoNote);
  form->show();
  return *form;
}

}  // namespace vintra

/*
 * Shows the flash sale items as rows to tick and sends the user's choice to the game window.
 * btnLoad_OnClick asks the target for the list, SetItems turns a list into rows, and
 * btnStart_OnClick gathers the ticked rows and the two numbers into one flashSaleToggle packet.
 * The target is looked up afresh for each click. One form exists at a time, and closing it only
 * hides it.
 */
#include "gui/flash_sale_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/log.h"
#include "gui/sale_item_frame.h"

namespace vintra {
namespace {

constexpr int kClientWidth = 476;
constexpr int kClientHeight = 532;
constexpr int kPanelHeight = 65;

// The pointer becomes null by itself when the form is deleted along with its owner, so the next
// ShowFlashSaleForm makes a new form instead of using a dead one.
QPointer<TFlashSaleForm>& CurrentForm() {
  static QPointer<TFlashSaleForm> form;
  return form;
}

// A label that keeps its designed place: vertically centred text, no sizing of its own.
void AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setGeometry(place);
}

QSpinBox* AddNumberBox(QWidget* parent, const char* name, const QRect& place, int min, int max,
                       int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // The range comes before the value because a spin box clamps a value to the range it has at that
  // moment, 0 to 99 unless set.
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
  panel->setFont(designFont);
  layout->addWidget(panel);
  auto* scrollBox = new QScrollArea(this);
  scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
  scrollBox->setWidgetResizable(true);
  auto* rowsArea = new QWidget(scrollBox);
  rowsLayout_ = new QVBoxLayout(rowsArea);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  // The stretch stays the last entry of the layout and takes up the spare height, so a few rows
  // sit together at the top.
  rowsLayout_->addStretch();
  scrollBox->setWidget(rowsArea);
  layout->addWidget(scrollBox, 1);

  AddLabel(panel, "Label3", QStringLiteral("Chu kỳ quét"), {5, 6, 60, 21});
  // From 8 to 100 ms, 20 at first; the box itself keeps typed numbers within the range.
  nbCycle_ = AddNumberBox(panel, "nbCycle", {72, 6, 49, 21}, 8, 100, 20);
  AddLabel(panel, "Label4", QStringLiteral("ms"), {127, 6, 20, 21});
  AddLabel(panel, "Label1", QStringLiteral("Spam trước"), {320, 7, 58, 21});
  nbEarly_ = AddNumberBox(panel, "nbEarly", {384, 7, 65, 21}, 0, 60000, 0);
  AddLabel(panel, "Label2", QStringLiteral("ms"), {455, 7, 20, 21});
  connect(AddButton(panel, "btnLoad", QStringLiteral("Tải danh sách vật phẩm"), {5, 33, 169, 25}),
          &QPushButton::clicked, this, &TFlashSaleForm::btnLoad_OnClick);
  connect(AddButton(panel, "btnStart", QStringLiteral("Bắt đầu"), {312, 34, 75, 25}),
          &QPushButton::clicked, this, &TFlashSaleForm::btnStart_OnClick);
  connect(AddButton(panel, "btnStop", QStringLiteral("Kết thúc"), {393, 34, 75, 25}),
          &QPushButton::clicked, this, &TFlashSaleForm::btnStop_OnClick);
}

// Replaces all rows, so ticks and amounts set in the old ones are lost.
void TFlashSaleForm::SetItems(const Json& list) {
  VtLog(QString::fromStdString(list.dump()));
  // Deleting a row also takes it out of the layout, which leaves only the stretch behind. The
  // pointers are dropped right after, before anything can use them.
  for (TSaleItemFrame* row : rows_) delete row;
  rows_.clear();
  for (const Json& item : *Lookup<JsonArrayRef>(list, "")) {
    const auto name = Lookup<QString>(item, "name");
    auto bagId = Lookup<QString>(item, "bagId");
    auto templateId = Lookup<QString>(item, "templateId");
    auto* row = new TSaleItemFrame(name, std::move(bagId), std::move(templateId),
                                   rowsLayout_->parentWidget());
    // The number of rows so far is the index just before the stretch: with two rows at 0 and 1 and
    // the stretch at 2, the third row goes in at 2 and pushes the stretch to 3.
    rowsLayout_->insertWidget(static_cast<int>(rows_.size()), row);
    rows_.push_back(row);
  }
}

void TFlashSaleForm::btnLoad_OnClick() {
  if (FlashSaleTarget* target = Target()) {
    target->SendPacket(QStringLiteral("flashSaleLoadList"), Json::object());
  }
}

void TFlashSaleForm::btnStart_OnClick() {
  FlashSaleTarget* target = Target();
  if (target == nullptr) return;
  Json items = Json::array();
  for (TSaleItemFrame* row : rows_) {
    if (!row->CheckBox1()->isChecked()) continue;
    // The id sent is the row's bag id, as text, and the amount is a number. With one row ticked,
    // bag id "12" and amount 3, items becomes [{"id":"12","amount":3}].
    items.push_back(
        Json{{"id", row->BagId().toStdString()}, {"amount", NumberOf(*row->AmountBox())}});
  }
  Json toggle = Json::object();
  toggle["enable"] = true;
  toggle["items"] = std::move(items);
  // Read through NumberOf, so a number typed just before the click counts even if the box hasn't
  // taken it in yet.
  toggle["cycle"] = NumberOf(*nbCycle_);
  toggle["early"] = NumberOf(*nbEarly_);
  target->SendPacket(QStringLiteral("flashSaleToggle"), std::move(toggle));
  target->MiniSize();
  target->cheatSpeedApply(0.4);
}

void TFlashSaleForm::btnStop_OnClick() {
  if (FlashSaleTarget* target = Target()) {
    // Stopping needs no items, cycle or early value; the packet carries the enable flag alone.
    target->SendPacket(QStringLiteral("flashSaleToggle"), Json{{"enable", false}});
  }
}

void TFlashSaleForm::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the form alive, so its rows, ticks and numbers are still there when
  // it is shown again.
  event->ignore();
  hide();
}

// Gives null, with a log line, both when no source was set and when the source has no window to
// offer; callers must check before use.
FlashSaleTarget* TFlashSaleForm::Target() const {
  FlashSaleTarget* target = target_ ? target_() : nullptr;
  if (target == nullptr) VtLog(QStringLiteral("Flash sale: no game window to act on"));
  return target;
}

// Null until the form is first shown, and again after its owner has deleted it.
TFlashSaleForm* CurrentFlashSaleForm() { return CurrentForm(); }

TFlashSaleForm& ShowFlashSaleForm(QWidget* owner, const FlashSaleTargetSource& target,
                                  const QString& autoNote, const QString& userName) {
  QPointer<TFlashSaleForm>& form = CurrentForm();
  // The owner and the target source count only when the form is made. A later call for an existing
  // form changes its title and shows it, but leaves it with its first owner and source.
  if (form.isNull()) form = new TFlashSaleForm(owner, target);
  // The note takes precedence as the title; the user name stands in when the note is empty.
  form->setWindowTitle(autoNote.isEmpty() ? userName : autoNote);
  form->show();
  return *form;
}

}  // namespace vintra

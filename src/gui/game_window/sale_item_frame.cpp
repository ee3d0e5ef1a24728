/*
 * Lays out one row with a check box and an amount field on top of it. The check box follows the
 * row's size through resizeEvent, while the amount field keeps the place the constructor gives it.
 */
#include "gui/game_window/sale_item_frame.h"

#include <QCheckBox>
#include <QSpinBox>
#include <limits>

namespace vintra {
namespace {

constexpr int kRowWidth = 476;
constexpr int kRowHeight = 21;
constexpr int kPadX = 5;
constexpr int kPadY = 2;

}  // namespace

TSaleItemFrame::TSaleItemFrame(const QString& name, QString bagId, QString templateId,
                               QWidget* parent)
    : QWidget(parent),
      checkBox_(new QCheckBox(name, this)),
      amountBox_(new QSpinBox(this)),
      bagId_(std::move(bagId)),
      templateId_(std::move(templateId)) {
  setFixedHeight(kRowHeight);
  resize(kRowWidth, kRowHeight);
  checkBox_->setObjectName(QStringLiteral("CheckBox1"));
  amountBox_->setObjectName(QStringLiteral("AmountBox"));
  amountBox_->setRange(0, std::numeric_limits<int>::max());
  amountBox_->setValue(1);
  amountBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  amountBox_->setGeometry(402, 0, 66, kRowHeight);
  // The check box spans the row beneath, so the amount field must stay above it to get its clicks.
  amountBox_->raise();
}

void TSaleItemFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At 476 x 21 this gives 466 x 17.
  checkBox_->setGeometry(kPadX, kPadY, width() - 2 * kPadX, height() - 2 * kPadY);
}

}  // namespace vintra

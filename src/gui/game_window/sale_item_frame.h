#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace vintra {

// One sale item in the flash-sale window: a check box captioned with the item's name (checked:
// buy it) filling the row, and the amount to buy at its right. Starts unchecked with amount 1.
class TSaleItemFrame final : public QWidget {
  Q_OBJECT

 public:
  TSaleItemFrame(const QString& name, QString bagId, QString templateId, QWidget* parent);

  QCheckBox* CheckBox1() const { return checkBox_; }
  QSpinBox* AmountBox() const { return amountBox_; }
  // The item's id in the sale list, sent back on start.
  const QString& BagId() const { return bagId_; }
  // The item's template id: kept, not sent.
  const QString& TemplateId() const { return templateId_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCheckBox* checkBox_;
  QSpinBox* amountBox_;
  QString bagId_;
  QString templateId_;
};

}  // namespace vintra

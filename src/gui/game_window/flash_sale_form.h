#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "codec/json_lookup.h"
#include "gui/game_window/flash_sale_target.h"

class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace vintra {

class TSaleItemFrame;

// The flash-sale hunter: lists the sale items that the tool module sends, lets the player pick
// items and amounts, and hands them to the tool module with the scanning period ("cycle", ms) and
// the lead time ("early", ms), or tells it to stop. A top-level window with its own taskbar
// button; closing only hides it, keeping its rows and settings. One per process (see
// CurrentFlashSaleForm). The buttons act on the game window that `target` gives at each click.
// UI thread only.
class TFlashSaleForm final : public QWidget {
  Q_OBJECT

 public:
  TFlashSaleForm(QWidget* owner, FlashSaleTargetSource target);

  // Replaces the rows with one per sale item of the JSON array (each with "name", "bagId" and
  // "templateId", read as text). A missing or unreadable field raises JsonLookupError; the rows
  // made before it stay.
  void SetItems(const Json& list);

  // The rows, in the order they were added.
  const std::vector<TSaleItemFrame*>& Rows() const { return rows_; }

  // Asks the tool module for the sale list ("flashSaleLoadList").
  void btnLoad_OnClick();
  // Sends the checked items with cycle and early ("flashSaleToggle", enable true), then shrinks
  // the game window to its compact size and sets the game speed to 0.4. Without a checked item it
  // says that one is needed and starts nothing.
  void btnStart_OnClick();
  // Tells the tool module to stop ("flashSaleToggle", enable false); after a start, gives the game
  // window back its full size and the speed it had before.
  void btnStop_OnClick();

  // What the window says when Start finds no item checked.
  static QString NoItemCheckedText();

 protected:
  // The window refuses to close and hides instead; a hunt in progress stops first.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanel();
  FlashSaleTarget* Target() const;

  FlashSaleTargetSource target_;
  QSpinBox* nbCycle_ = nullptr;
  QSpinBox* nbEarly_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
  std::vector<TSaleItemFrame*> rows_;
  std::optional<double> speedBeforeHunt_;  // set while a hunt runs
};

// The process's flash-sale window, null until the first is made (and after it is destroyed).
TFlashSaleForm* CurrentFlashSaleForm();

// The flash-sale window command of a game window: makes the process's window on first use, with
// `owner` (the game window) as its owner and `target` as what its buttons act on, and reuses it
// afterwards; sets its caption to `autoNote` when that is not empty, else to `userName`; shows it
// (not modal), the first time beside its owner on the owner's screen, and returns it. A window
// made earlier keeps its first owner and target source.
TFlashSaleForm& ShowFlashSaleForm(QWidget* owner, const FlashSaleTargetSource& target,
                                  const QString& autoNote, const QString& userName);

}  // namespace vintra

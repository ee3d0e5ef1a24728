#pragma once

class QWidget;

namespace vintra {

// The owner of Vintra's top-level windows (the master form): each window is its Qt child and
// reports opening and closing to it, so the count of open windows is the one rule that ends the
// process.
class ChildWindowOwner {
 public:
  virtual ~ChildWindowOwner() = default;

  // The widget that parents the windows.
  virtual QWidget& ownerWidget() = 0;
  virtual void OnChildCreate() = 0;
  // Ends the process with exit code 0 when no child window is left open.
  virtual void OnChildClose() = 0;
};

}  // namespace vintra

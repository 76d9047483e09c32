// One rectangle of a text page. It owns its controls, moves the focus among them, and scrolls.
#pragma once

#include <optional>
#include <vector>

#include "post/text/objects/control.h"

class Frame : public Object {
 public:
  Frame(const FRAME_LAYOUT& layout, size_t pageId);

  FrameKind Kind() const { return layout_.kind; }
  const FRAME_LAYOUT& Layout() const { return layout_; }
  const std::vector<Owned<Control>>& Controls() const { return controls_; }
  // Null when there is none.
  Control* FocusedControl() const;

  // Makes the control that shows `info`. EFI_UNSUPPORTED for a type that has none.
  EFI_STATUS AddControl(const CONTROL_INFO& info);
  // Takes a control that has its place already.
  void Adopt(Owned<Control> control);

  // False when the control does not take the focus.
  bool SetFrameFocus(size_t index);
  // Back to the top, with the focus on the first control that takes it.
  void FocusFirst();

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  // Shown, if only greyed out. The others take no rows.
  bool IsListed(size_t index) const;
  size_t CountRows(size_t begin, size_t end) const;
  size_t LastIndex() const { return controls_.size() - 1; }

  // The other end of the longest range that starts at `from` and fits the frame.
  size_t ComputeVisibleRange(size_t from, bool up) const;
  void ShowFrom(size_t first);
  void ShowUpTo(size_t last);
  // Offers the focus to the shown controls, from the top or from the bottom.
  void FocusShown(bool fromBottom);
  void DropFocus();

  void MeasureControls();
  void PlaceControls();
  void DrawScrollBar(size_t totalRows) const;

  EFI_STATUS HandleKey(ACTION_DATA& event);
  EFI_STATUS MoveFrameFocus(bool up);
  // Both are false when the range stayed as it was.
  bool FramePageUp();
  bool FramePageDown();

  FRAME_LAYOUT layout_;
  size_t pageId_;
  std::vector<Owned<Control>> controls_;
  std::optional<size_t> focus_ = 0;
  size_t first_ = 0;
  size_t last_ = 0;
  bool scrolling_ = false;
};

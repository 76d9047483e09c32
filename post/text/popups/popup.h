// A centred, framed box with a title and, optionally, a body text below its main area.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "post/text/objects/control.h"
#include "post/text/screen/backdrop.h"

class Popup : public Control {
 public:
  // Leaves the box on the screen when it is destroyed.
  void KeepOnScreen() { backdrop_.Discard(); }

  // Draws the box and passes it the events, until `step`, which is called with every key or
  // pointer event in place of HandleAction, returns false.
  void Run(const std::function<bool(ACTION_DATA& event)>& step);
  // Runs the box until it calls back. `request` is null for a cancel.
  void RunUntilAnswered(const std::function<void(const CONTROL_CALLBACK_DATA* request)>& answer);

  EFI_STATUS OnDraw();
  EFI_STATUS OnFocus(bool focused);

 protected:
  explicit Popup(const ControlMethods& methods);
  ~Popup() = default;

  // EFI_OUT_OF_RESOURCES when the screen beneath cannot be kept.
  EFI_STATUS SaveBackdrop();
  // Takes a box that has been drawn off the screen buffer, before it changes its size.
  void EraseBox() { backdrop_.CopyTextBack(); }
  // A line of text between blanks, centred on the box.
  void DrawCaption(size_t row, std::u16string_view text) const;
  // A line across the box, joined to its frame.
  void DrawSeparator(size_t row, bool withRightJoint = true) const;

  std::u16string title_;
  std::u16string body_;
  bool wrapTitle_ = false;

 private:
  void DrawWithBody() const;

  Backdrop backdrop_;
};

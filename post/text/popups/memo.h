// A block of wrapped, aligned text: a subtitle, a message, or the text of a frame.
#pragma once

#include <optional>
#include <string>

#include "post/text/objects/control.h"
#include "post/text/screen/text_drawing.h"

class Memo : public Control {
 public:
  Memo();

  // Shown in place of the prompt of a statement.
  void SetText(std::u16string text);
  void SetJustify(Justify justify) { justify_ = justify; }
  size_t CountLines() const;

  EFI_STATUS OnDraw();
  // Only in the help frame does a text scroll. The keys for it stay unconsumed.
  EFI_STATUS OnAction(ACTION_DATA& event);
  size_t OnMeasure(const FRAME_LAYOUT& frame);

 private:
  std::u16string CurrentText() const;

  std::optional<std::u16string> text_;
  Justify justify_ = Justify::Left;
  size_t firstLine_ = 0;
};

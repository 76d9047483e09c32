#include "post/text/popups/memo.h"

#include <algorithm>

#include "engine/forms/question_fields.h"
#include "post/text/screen/screen_buffer.h"

Memo::Memo() : Control(gControlMethods<Memo>) { background_ = colors_.textBackground; }

void Memo::SetText(std::u16string text) {
  if (text_ != text) firstLine_ = 0;
  text_ = std::move(text);
}

size_t Memo::CountLines() const { return WrapText(CurrentText(), width_).size(); }

EFI_STATUS Memo::OnDraw() {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  const uint8_t attribute = look == Look::Greyed ? EFI_DARKGRAY | background_ : Attribute();

  const auto lines = WrapText(CurrentText(), width_);
  firstLine_ = std::min(firstLine_, Remaining(lines.size(), height_));
  for (size_t y = 0; y < height_; ++y) {
    DrawRepeated(column_, row_ + y, width_, u' ', attribute);
    if (firstLine_ + y >= lines.size()) continue;
    DrawAlignedString(column_, column_ + width_, row_ + y, justify_, lines[firstLine_ + y],
                      attribute);
  }
  MarkLinesDirty(row_, row_ + Remaining(height_, 1));
  return lines.empty() ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS Memo::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return HandledIf(CountDownRefresh());
  const CONTROL_ACTION action = event.Meaning();
  if (frameKind_ == FrameKind::Help &&
      (action == ACTION_SCROLL_UP || action == ACTION_SCROLL_DOWN)) {
    firstLine_ = action == ACTION_SCROLL_UP ? Remaining(firstLine_, 1) : firstLine_ + 1;
    Draw();
    FlushScreen();
  }
  return EFI_UNSUPPORTED;
}

size_t Memo::OnMeasure(const FRAME_LAYOUT& frame) {
  width_ = GetControlWidth(frame);
  return CountLines();
}

std::u16string Memo::CurrentText() const {
  if (text_) return *text_;
  return Text(GetOpcodeTitle(info_.question));
}

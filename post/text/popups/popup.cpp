#include "post/text/popups/popup.h"

#include "engine/base/text.h"
#include "post/text/screen/text_drawing.h"

namespace {

// What an over-wide box leaves free of the screen.
constexpr size_t kScreenMargin = 10;
// The rows that a title takes above a box with a body text: its own and the frame's.
constexpr size_t kTitleRows = 2;

}  // namespace

Popup::Popup(const ControlMethods& methods) : Control(methods) {
  SetAttributes(colors_.popupForeground, colors_.popupBackground);
}

void Popup::Run(const std::function<bool(ACTION_DATA& event)>& step) {
  Action reader;
  do {
    // On every pass, as a timer may have written POST text over the box.
    Draw();
    FlushScreen();
    reader.ClearAction();
  } while (IsError(reader.GetAction()) || reader.Event().Timer() || step(reader.Event()));
}

void Popup::RunUntilAnswered(
    const std::function<void(const CONTROL_CALLBACK_DATA* request)>& answer) {
  bool open = true;
  SetCallback([&](Object&, const CONTROL_CALLBACK_DATA* request) {
    open = false;
    answer(request);
  });
  Run([&](ACTION_DATA& event) {
    HandleAction(event);
    return open;
  });
  SetCallback(nullptr);
}

EFI_STATUS Popup::OnDraw() {
  if (width_ > gScreenColumns) width_ = gScreenColumns - kScreenMargin;
  SetPosition((gScreenColumns - width_) / 2, Remaining(gScreenRows, height_) / 2);
  if (!body_.empty()) {
    DrawWithBody();
    return EFI_SUCCESS;
  }

  DrawPanel(column_, row_, width_, height_, Attribute(), true, true);
  if (wrapTitle_) {
    DrawWrappedText(column_ + 2, row_, Remaining(width_, 3), Remaining(height_, 2), title_,
                    Attribute());
  } else {
    DrawCaption(row_, title_);
  }
  MarkLinesDirty(row_, row_ + height_);
  return EFI_SUCCESS;
}

EFI_STATUS Popup::OnFocus(bool focused) {
  focused_ = focused;
  return EFI_SUCCESS;
}

EFI_STATUS Popup::SaveBackdrop() { return backdrop_.Save() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES; }

void Popup::DrawCaption(size_t row, std::u16string_view text) const {
  if (text.empty()) return;
  const std::u16string caption =
      u" " + Ellipsize(StripColorEscapes(text), Remaining(width_, 4), Remaining(width_, 7)) + u" ";
  DrawAlignedString(0, gScreenColumns, row, Justify::Centre, caption, Attribute());
}

void Popup::DrawSeparator(size_t row, bool withRightJoint) const {
  std::u16string line = Glyph::kLeftJoint + std::u16string(width_ - 2, Glyph::kHorizontal);
  if (withRightJoint) line += Glyph::kRightJoint;
  DrawString(column_, row, line, Attribute());
}

void Popup::DrawWithBody() const {
  const auto lines = SplitLines(body_);
  const size_t top = title_.empty() ? row_ : Remaining(row_, kTitleRows);
  const size_t bodyTop = row_ + height_;
  const size_t bottom = bodyTop + lines.size();

  DrawPanel(column_, top, width_, bottom - top + 1, Attribute(), true, false);
  if (top != row_) {
    DrawCaption(row_ - 1, title_);
    DrawSeparator(row_);
  }
  DrawSeparator(bodyTop - 1);
  for (size_t i = 0; i < lines.size(); ++i) DrawCaption(bodyTop + i, lines[i]);
  MarkLinesDirty(top, bottom);
}

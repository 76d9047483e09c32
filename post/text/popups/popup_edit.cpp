#include "post/text/popups/popup_edit.h"

#include <algorithm>

#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kFreeColumns = 10;

}  // namespace

EFI_STATUS PopupEdit::Open(std::u16string title, TextEditor editor) {
  title_ = std::move(title);
  editor_ = std::move(editor);
  wrapTitle_ = true;
  width_ = std::min(std::max(MeasureText(title_), Text().MaxLength()) + 4,
                    gScreenColumns - kFreeColumns);
  const size_t titleRows = std::max<size_t>(WrapText(title_, width_ - 3).size(), 1);
  height_ = titleRows + FieldRows() + 1;
  return SaveBackdrop();
}

EFI_STATUS PopupEdit::OnDraw() {
  Popup::OnDraw();
  const std::u16string shown = editor_.ShownText();
  std::u16string_view rest = shown;
  const size_t lastRow = row_ + height_ - 2;
  size_t row = lastRow + 1 - FieldRows();
  size_t used = 0;
  // Broken at the field's edge rather than at blanks, so that the longest text still fits.
  for (;; ++row) {
    const auto line = CutToWidth(rest.substr(0, rest.find(u'\n')), FieldWidth());
    DrawString(column_ + 1, row, line, Attribute());
    used = MeasureText(line);
    rest.remove_prefix(line.size());
    if (row == lastRow || (rest.empty() && used < FieldWidth())) break;
    if (rest.starts_with(u'\n')) rest.remove_prefix(1);
  }
  FlushScreen();
  cursor_.Show(column_ + 1 + used, row, Attribute());
  return EFI_SUCCESS;
}

EFI_STATUS PopupEdit::OnAction(ACTION_DATA& event) {
  if (!event.Key() && !event.Pointer()) return EFI_UNSUPPORTED;
  const CONTROL_ACTION action = MeaningOf(event);
  if (action == ACTION_SELECT) {
    editor_.Accept();
    Request({.kind = CONTROL_CALLBACK_DATA::Kind::StoreValue, .value = Text().Bytes()});
  } else if (action == ACTION_ABORT) {
    editor_.Revert();
    Cancel();
  } else if (event.Key()) {
    editor_.HandleKey(event);
  }
  editing_ = editor_.IsChanged();
  return Draw();
}

// A click beside the box closes it.
CONTROL_ACTION PopupEdit::MeaningOf(const ACTION_DATA& event) const {
  const CONTROL_ACTION action = event.Meaning();
  const auto* pointer = event.Pointer();
  if (pointer == nullptr || (action != ACTION_CLICK && action != ACTION_SELECT)) return action;
  const bool beside = pointer->row < row_ || pointer->row > row_ + height_ ||
                      pointer->column < column_ || pointer->column > column_ + width_;
  return beside ? ACTION_ABORT : action;
}

std::optional<EditText> AskForText(std::u16string title, TextEditor editor) {
  PopupEdit box;
  if (IsError(box.Open(std::move(title), std::move(editor)))) return std::nullopt;
  std::optional<EditText> answer;
  box.RunUntilAnswered([&](const CONTROL_CALLBACK_DATA* request) {
    if (request != nullptr) answer.emplace(box.Text().MaxLength(), box.Text().View());
  });
  return answer;
}

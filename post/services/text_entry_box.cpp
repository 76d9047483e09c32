#include <algorithm>
#include <optional>
#include <span>

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "platform/uefi/events.h"
#include "post/services/dialogs.h"
#include "post/text/popups/edit_text.h"
#include "post/text/popups/popup.h"
#include "post/text/screen/console_cursor.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kSideMargin = 4;
constexpr size_t kPromptGap = 2;
constexpr size_t kBrackets = 2;

bool IsLetter(char16_t character) {
  return ToUpperCase(character) >= u'A' && ToUpperCase(character) <= u'Z';
}

// One row for each field: its prompt, and its text in brackets.
class TextEntryBox : public Popup {
 public:
  TextEntryBox() : Popup(gControlMethods<TextEntryBox>) {}

  EFI_STATUS Open(EFI_HII_HANDLE strings, uint16_t titleId, std::span<const TEXT_ENTRY_ITEM> items,
                  TextEntryValidator validator) {
    validator_ = validator;
    title_ = GetHiiStringById(strings, titleId);
    height_ = items.size() + 2;
    if (height_ > gScreenRows - 2) return EFI_UNSUPPORTED;

    size_t fieldWidth = 0;
    for (const TEXT_ENTRY_ITEM& item : items) {
      fields_.push_back({GetHiiStringById(strings, item.promptId), item.type,
                         TextEditor(item.maxLength, u"", item.hidden != 0)});
      promptWidth_ = std::max(promptWidth_, MeasureText(fields_.back().prompt));
      fieldWidth = std::max<size_t>(fieldWidth, item.maxLength);
    }
    width_ = kSideMargin + promptWidth_ + kPromptGap + fieldWidth + kBrackets + kSideMargin;
    if (const size_t title = MeasureText(title_); width_ < title + kSideMargin) {
      width_ = title + 2 * kSideMargin;
    }
    return width_ > gScreenColumns - 2 ? EFI_UNSUPPORTED : SaveBackdrop();
  }

  const EditText& TextOf(size_t field) const { return fields_[field].editor.Text(); }

  EFI_STATUS OnDraw() {
    Popup::OnDraw();
    const size_t promptEnd = column_ + kSideMargin + promptWidth_;
    const size_t textColumn = promptEnd + kPromptGap + 1;
    for (size_t i = 0; i < fields_.size(); ++i) {
      const Field& field = fields_[i];
      const size_t row = row_ + 1 + i;
      const size_t room = field.editor.Text().MaxLength();
      const uint8_t attribute = (i == focus_ ? EFI_WHITE : EFI_LIGHTGRAY) | background_;
      DrawAlignedString(column_, promptEnd, row, Justify::Right, field.prompt, attribute);
      DrawString(textColumn - 1, row, u"[" + std::u16string(room, u' ') + u"]", attribute);
      DrawString(textColumn, row, CutToWidth(field.editor.ShownText(), room), attribute);
    }
    FlushScreen();
    const size_t typed = MeasureText(fields_[focus_].editor.ShownText());
    cursor_.Show(textColumn + std::min(typed, TextOf(focus_).MaxLength() - 1), row_ + 1 + focus_,
                 Attribute());
    return EFI_SUCCESS;
  }

  EFI_STATUS OnAction(ACTION_DATA& event) {
    if (!event.Key()) return EFI_UNSUPPORTED;
    const size_t last = fields_.size() - 1;
    switch (event.Meaning()) {
      case ACTION_UP: focus_ = Remaining(focus_, 1); break;
      case ACTION_SELECT:
        if (focus_ == last) Request({CONTROL_CALLBACK_DATA::Kind::StoreValue});
        [[fallthrough]];
      case ACTION_DOWN:
      case ACTION_NEXT: focus_ = std::min(focus_ + 1, last); break;
      case ACTION_HOME: focus_ = 0; break;
      case ACTION_END: focus_ = last; break;
      case ACTION_ABORT: Cancel(); break;
      case ACTION_BACKSPACE: fields_[focus_].editor.HandleKey(event); break;
      default:
        if (Admits(event.Key()->unicodeChar)) fields_[focus_].editor.HandleKey(event);
        break;
    }
    return EFI_SUCCESS;
  }

 private:
  struct Field {
    std::u16string prompt;
    TextEntryType type;
    TextEditor editor;
  };

  bool Admits(char16_t character) const {
    if (character == 0) return true;
    switch (fields_[focus_].type) {
      case TextEntryType::Digits: return IsDigit(character);
      case TextEntryType::Letters: return IsLetter(character);
      case TextEntryType::LettersAndDigits: return IsLetter(character) || IsDigit(character);
      case TextEntryType::Validated:
        return validator_ == nullptr || validator_(focus_, character, TextOf(focus_).Data());
      default: return true;
    }
  }

  std::vector<Field> fields_;
  TextEntryValidator validator_ = nullptr;
  size_t promptWidth_ = 0;
  size_t focus_ = 0;
  ConsoleCursor cursor_;
};

}  // namespace

EFI_STATUS ShowTextEntryBox(EFI_HII_HANDLE handle, uint16_t titleId, TEXT_ENTRY_ITEM* items,
                            uint16_t count, TextEntryValidator validator) {
  if (handle == nullptr) return EFI_UNSUPPORTED;
  const auto isUnusable = [](const TEXT_ENTRY_ITEM& item) {
    return item.buffer == nullptr || item.maxLength == 0;
  };
  if (items == nullptr || count == 0 || std::any_of(items, items + count, isUnusable)) {
    return EFI_INVALID_PARAMETER;
  }

  TextEntryBox box;
  EFI_STATUS status = box.Open(handle, titleId, {items, count}, validator);
  if (IsError(status)) return status;

  const ScopedApplicationTpl letTimersFire;
  box.RunUntilAnswered([&](const CONTROL_CALLBACK_DATA* request) {
    if (request == nullptr) status = EFI_ABORTED;
  });
  for (size_t i = 0; i < count && !IsError(status); ++i) {
    CopyToField({items[i].buffer, items[i].maxLength + size_t{1}}, box.TextOf(i).View());
  }
  return status;
}

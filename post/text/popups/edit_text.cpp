#include "post/text/popups/edit_text.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/hooks/hooks.h"
#include "platform/uefi/console.h"

void UpcaseAscii(std::span<char16_t> text) {
  for (char16_t& character : text) character = ToUpperCase(character);
}

// What this text held is wiped when `other` ends.
EditText& EditText::operator=(EditText&& other) noexcept {
  cells_.swap(other.cells_);
  return *this;
}

void EditText::Assign(std::u16string_view text) {
  Clear();
  std::ranges::copy(text.substr(0, std::min(MaxLength(), text.find(u'\0'))), cells_.begin());
}

bool EditText::Append(char16_t character) {
  const size_t length = Length();
  if (length == MaxLength()) return false;
  cells_[length] = character;
  return true;
}

bool EditText::RemoveLast() {
  if (IsEmpty()) return false;
  cells_[Length() - 1] = 0;
  return true;
}

void EditText::Clear() {
  if (!cells_.empty()) WipeMemory(cells_.data(), cells_.size() * sizeof(char16_t));
}

TextEditor::TextEditor(size_t maxLength, std::u16string_view text, bool isPassword)
    : text_(maxLength, text), backup_(maxLength), isPassword_(isPassword) {}

std::u16string TextEditor::ShownText() const {
  return isPassword_ ? std::u16string(text_.Length(), kMask) : std::u16string(text_.View());
}

void TextEditor::Revert() {
  if (changed_) text_.Assign(backup_.View());
  changed_ = false;
}

void TextEditor::HandleKey(const ACTION_DATA& event) {
  switch (event.Meaning()) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_NEXT:
    case ACTION_PREVIOUS: return;
    case ACTION_BACKSPACE:
      BeginChange();
      text_.RemoveLast();
      return;
    default: break;
  }

  const char16_t character = event.Key()->unicodeChar;
  const bool isText = character != 0 && character != CHAR_CARRIAGE_RETURN;
  if (!isText && event.IsSilentKey()) return;
  const bool isPrintable = character >= u' ' && character <= u'~';
  BeginChange();
  if (!(isPassword_ ? isPrintable : isText) || !text_.Append(character)) RunHook(HookInvalidKey);
}

void TextEditor::BeginChange() {
  if (!changed_) backup_.Assign(text_.View());
  changed_ = true;
}

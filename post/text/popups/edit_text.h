// Text that is being typed. It may be a password, so it never moves and is wiped at its end.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/runtime/buffer.h"
#include "post/text/objects/action.h"

// Upper-cases a to z in place.
void UpcaseAscii(std::span<char16_t> text);

class EditText {
 public:
  explicit EditText(size_t maxLength = 0) : cells_(maxLength + 1) {}
  EditText(size_t maxLength, std::u16string_view text) : EditText(maxLength) { Assign(text); }
  EditText(EditText&&) = default;
  EditText& operator=(EditText&& other) noexcept;
  ~EditText() { Clear(); }

  std::u16string_view View() const { return cells_.data(); }
  // Terminated.
  const char16_t* Data() const { return cells_.data(); }
  // As it is stored: all MaxLength characters, padded with zeros.
  ByteView Bytes() const { return BytesOfRange(cells_).first(MaxLength() * sizeof(char16_t)); }
  size_t MaxLength() const { return cells_.size() - 1; }
  size_t Length() const { return View().size(); }
  bool IsEmpty() const { return cells_[0] == 0; }

  // Cuts what does not fit.
  void Assign(std::u16string_view text);
  // Each is false when there is nothing it could do.
  bool Append(char16_t character);
  bool RemoveLast();
  void Upcase() { UpcaseAscii(cells_); }
  void Clear();

 private:
  std::vector<char16_t> cells_;
};

// The keys of a text field: typing at the end, Backspace, and Esc to take the edit back.
class TextEditor {
 public:
  static constexpr char16_t kMask = u'*';

  TextEditor() = default;
  // A password takes printable ASCII only, and is shown masked.
  TextEditor(size_t maxLength, std::u16string_view text, bool isPassword);

  const EditText& Text() const { return text_; }
  std::u16string ShownText() const;
  bool IsChanged() const { return changed_; }

  void Accept() { changed_ = false; }
  void Revert();
  // Any key but Enter and Esc. One that is refused runs the invalid-key hook.
  void HandleKey(const ACTION_DATA& event);

 private:
  void BeginChange();

  EditText text_;
  EditText backup_;
  bool isPassword_ = false;
  bool changed_ = false;
};

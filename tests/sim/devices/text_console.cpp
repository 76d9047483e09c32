/*
 * Keeps a grid of character cells in step with the calls made through Simple Text Output, so that
 * a test can read the screen back. OutputString writes cells through Put and FeedLine, and Row,
 * Text and Find turn them into UTF-8 again through TextFrom. Both sides share mode_ and cells_.
 * Rows() and Columns() come from the selected mode, so a change of mode must also rebuild the
 * grid, which SetMode does by ending in ClearScreen.
 */
#include "tests/sim/devices/text_console.h"

#include "platform/uefi/hii.h"

namespace sim {

TextConsole::TextConsole()
    : output_{{.Reset = kMethod<&TextConsole::Reset>,
               .OutputString = kMethod<&TextConsole::OutputString>,
               .TestString = kMethod<&TextConsole::TestString>,
               .QueryMode = kMethod<&TextConsole::QueryMode>,
               .SetMode = kMethod<&TextConsole::SetMode>,
               .SetAttribute = kMethod<&TextConsole::SetAttribute>,
               .ClearScreen = kMethod<&TextConsole::ClearScreen>,
               .SetCursorPosition = kMethod<&TextConsole::SetCursorPosition>,
               .EnableCursor = kMethod<&TextConsole::EnableCursor>,
               .Mode = &mode_},
              this} {
  // Mode 1 has no columns, so QueryMode and SetMode refuse it, yet MaxMode counts it and becomes
  // 3.
  OfferModes({{80, 25}, {}, {100, 31}});
}

void TextConsole::Connect(Handles& handles, EFI_SYSTEM_TABLE& system, EFI_HANDLE handle) {
  system.ConOut = system.StdErr = output_.Get();
  system.ConsoleOutHandle = system.StandardErrorHandle = handle;
  handles.Install(output_.Get(), handle);
}

void TextConsole::OfferModes(std::vector<Size> modes) {
  modes_ = std::move(modes);
  mode_.MaxMode = static_cast<int32_t>(modes_.size());
  // The first mode must have columns. Otherwise SetMode refuses it and the grid keeps its former
  // size.
  SetMode(0);
}

std::string TextConsole::Row(size_t row) const {
  std::string text = TextFrom({0, row});
  // On a blank row the search yields npos, and npos + 1 wraps to 0, so the whole row is erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string TextConsole::Text() const {
  std::string text;
  for (size_t row = 0; row < Rows(); ++row) text += Row(row) + '\n';
  return text;
}

std::optional<TextPosition> TextConsole::Find(std::string_view text) const {
  for (size_t row = 0; row < Rows(); ++row) {
    // This only rules rows out. A match here is an offset in UTF-8 bytes, not a column, so the
    // loop below tries the columns one by one.
    if (TextFrom({0, row}).find(text) == std::string::npos) continue;
    for (TextPosition at{0, row}; at.column < Columns(); ++at.column) {
      // TextFrom leaves out the 0 in the right half of a wide character. Starting there would
      // match text that really begins one column later.
      if (CharacterAt(at) != 0 && TextFrom(at).starts_with(text)) return at;
    }
  }
  return std::nullopt;
}

const TextConsole::Cell& TextConsole::CellAt(TextPosition position) const {
  return cells_.at(position.row).at(position.column);
}

std::string TextConsole::TextFrom(TextPosition position) const {
  std::u16string text;
  for (const Cell& cell : std::span(cells_.at(position.row)).subspan(position.column)) {
    if (cell.character != 0) text += cell.character;
  }
  return ToUtf8(text);
}

// Filling the last cell of a row moves on at once, so filling the very last one scrolls.
void TextConsole::Put(char16_t character) {
  cells_[mode_.CursorRow][mode_.CursorColumn] = {character, static_cast<uint8_t>(mode_.Attribute)};
  // With 80 columns, writing column 79 makes the cursor 80, which is past the row, so it goes to
  // column 0 of the next one.
  if (static_cast<size_t>(++mode_.CursorColumn) < Columns()) return;
  mode_.CursorColumn = 0;
  FeedLine();
}

void TextConsole::FeedLine() {
  if (static_cast<size_t>(mode_.CursorRow) + 1 < Rows()) {
    ++mode_.CursorRow;
    return;
  }
  // On the last row the cursor stays where it is and the rows move up under it. The new row takes
  // the current attribute.
  cells_.erase(cells_.begin());
  cells_.emplace_back(Columns(), Blank());
}

EFI_STATUS TextConsole::Reset(BOOLEAN /*extendedVerification*/) {
  // This must precede SetMode, which clears the screen with blanks in the current attribute.
  mode_.Attribute = EFI_LIGHTGRAY;
  return SetMode(0);
}

EFI_STATUS TextConsole::OutputString(const char16_t* text) {
  transcript += ToUtf8(text);
  bool wide = false;
  for (const char16_t character : std::u16string_view(text)) {
    if (character == WIDE_CHAR || character == NARROW_CHAR) {
      wide = character == WIDE_CHAR;
    } else if (character == CHAR_CARRIAGE_RETURN) {
      mode_.CursorColumn = 0;
    } else if (character == CHAR_LINEFEED) {
      FeedLine();
    } else if (character == CHAR_BACKSPACE) {
      // Only the cursor moves. The character stays in its cell until something overwrites it.
      if (mode_.CursorColumn > 0) --mode_.CursorColumn;
    } else {
      Put(character);
      // The 0 fills the second cell of a wide character, so the text reads back with the character
      // once.
      if (wide) Put(0);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::TestString(const char16_t* text) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  const std::u16string_view string(text);
  return string.find_first_of(refusedCharacters) == std::u16string_view::npos ? EFI_SUCCESS
                                                                              : EFI_UNSUPPORTED;
}

EFI_STATUS TextConsole::QueryMode(size_t mode, size_t* columns, size_t* rows) {
  if (mode >= modes_.size() || modes_[mode].columns == 0) return EFI_UNSUPPORTED;
  *columns = modes_[mode].columns;
  *rows = modes_[mode].rows;
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::SetMode(size_t mode) {
  if (mode >= modes_.size() || modes_[mode].columns == 0) return EFI_UNSUPPORTED;
  mode_.Mode = static_cast<int32_t>(mode);
  return ClearScreen();
}

EFI_STATUS TextConsole::SetAttribute(size_t attribute) {
  // The limit is 0x0F | 0x70 = 0x7F, so an accepted attribute also fits the single byte of a cell.
  if (attribute > (EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY)) return EFI_UNSUPPORTED;
  mode_.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::ClearScreen() {
  cells_.assign(Rows(), std::vector<Cell>(Columns(), Blank()));
  return SetCursorPosition(0, 0);
}

EFI_STATUS TextConsole::SetCursorPosition(size_t column, size_t row) {
  if (column >= Columns() || row >= Rows()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<int32_t>(column);
  mode_.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::EnableCursor(BOOLEAN visible) {
  mode_.CursorVisible = visible;
  return EFI_SUCCESS;
}

}  // namespace sim

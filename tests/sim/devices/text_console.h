// The text screen behind Simple Text Output. Tests read it back as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/console.h"
#include "tests/sim/core/handles.h"

namespace sim {

struct TextPosition {
  size_t column;
  size_t row;

  bool operator==(const TextPosition&) const = default;
};

class TextConsole : Pinned {
 public:
  struct Size {
    size_t columns;  // 0 for a mode number that is not supported
    size_t rows;
  };

  TextConsole();

  // Installs the protocol on `handle` and makes it the system's console output.
  void Connect(Handles& handles, EFI_SYSTEM_TABLE& system, EFI_HANDLE handle);
  // Replaces the modes (80x25, none, 100x31) and selects the first.
  void OfferModes(std::vector<Size> modes);

  size_t Columns() const { return modes_[mode_.Mode].columns; }
  size_t Rows() const { return modes_[mode_.Mode].rows; }
  const SIMPLE_TEXT_OUTPUT_MODE& Mode() const { return mode_; }

  // Without trailing blanks.
  std::string Row(size_t row) const;
  // All rows, each ended by a line feed.
  std::string Text() const;
  // Where the text first stands within one row.
  std::optional<TextPosition> Find(std::string_view text) const;
  bool Shows(std::string_view text) const { return Find(text).has_value(); }
  char16_t CharacterAt(TextPosition position) const { return CellAt(position).character; }
  uint8_t AttributeAt(TextPosition position) const { return CellAt(position).attribute; }

  // Everything that OutputString was given, also what has left the screen since.
  std::string transcript;

  // TestString refuses a string with any of these.
  std::u16string refusedCharacters;

 private:
  struct Cell {
    char16_t character;  // 0 in the right half of a wide one
    uint8_t attribute;
  };

  const Cell& CellAt(TextPosition position) const;
  std::string TextFrom(TextPosition position) const;
  Cell Blank() const { return {u' ', static_cast<uint8_t>(mode_.Attribute)}; }
  void Put(char16_t character);
  void FeedLine();

  EFI_STATUS Reset(BOOLEAN extendedVerification);
  EFI_STATUS OutputString(const char16_t* text);
  EFI_STATUS TestString(const char16_t* text);
  EFI_STATUS QueryMode(size_t mode, size_t* columns, size_t* rows);
  EFI_STATUS SetMode(size_t mode);
  EFI_STATUS SetAttribute(size_t attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(size_t column, size_t row);
  EFI_STATUS EnableCursor(BOOLEAN visible);

  std::vector<Size> modes_;
  std::vector<std::vector<Cell>> cells_;
  SIMPLE_TEXT_OUTPUT_MODE mode_{.Attribute = EFI_LIGHTGRAY};
  Interface<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL> output_;
};

}  // namespace sim

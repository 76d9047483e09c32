// The geometry of text pages, and the two strings that frame them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum class FrameKind : uint8_t {
  Questions = 0,
  Title = 1,
  Help = 2,
  KeyHelp = 3,
  Menu = 4,
  Version = 5,
};

struct FRAME_LAYOUT {
  FrameKind kind;
  uint8_t width;
  uint8_t height;
  uint8_t top;
  uint8_t left;
  uint8_t foreground;
  uint8_t background;
};

using PageLayout = std::array<FRAME_LAYOUT, 6>;

extern size_t gControlIndent;  // Between a frame's left edge and its controls.
extern size_t gPromptWidth;    // A control's value starts this far into it.
extern size_t gPromptMargin;   // Kept free right of a wrapped prompt.
extern const PageLayout* gFrameLayout;

// The width of the controls in a frame.
inline size_t GetControlWidth(const FRAME_LAYOUT& frame) {
  return frame.width - gControlIndent - 2;
}

// Selects the text mode and the metrics that go with it.
void InitScreenLayout();

// Fills the year and the version into the title and version lines, in every language.
void UpdateVersionStrings();

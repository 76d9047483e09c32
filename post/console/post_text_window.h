// The scrolling window of the text screen that POST messages go to. Text written before the
// console exists is kept, and placed below the POST image when the POST screen appears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/uefi/types.h"

// Where the next output goes.
extern size_t gPostTextRow;
extern size_t gPostTextColumn;

// 0 keeps the attributes of the cells.
extern uint8_t gPostTextAttribute;

void InitPostTextWindow();

// With `newLine` the next output starts on a fresh row; without, it continues this one.
EFI_STATUS WritePostText(std::u16string_view text, bool newLine);

void ScrollPostText();

// Packs the text written so far for a narrower screen. Call it before the geometry changes.
void ReflowPostText(size_t newColumns);

// Puts the window on the screen, below `imageRows` rows of picture.
void ShowPostTextWindow(size_t imageRows);

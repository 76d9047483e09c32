#pragma once

#include <optional>

#include "platform/gfx/typeface.h"
#include "platform/protocols/font_files.h"

// Loads those of the three fonts that the firmware volumes hold.
void LoadGuiFonts();
void ReleaseGuiFonts();

// The font with that file name, else the first one loaded, else null: the built-in font.
const SkTypeface* FindGuiFont(const std::optional<EFI_GUID>& key);

#pragma once

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

namespace board {

// The package list of the text console's glyphs for every language of setup, which the build
// draws from setup's own font.
ByteView GetConsoleGlyphPackages();

// A firmware brings the glyphs of the languages that it offers: the host's console draws only the
// glyphs that its HII database has, and it has Latin ones alone.
EFI_STATUS PublishConsoleGlyphs();

}  // namespace board

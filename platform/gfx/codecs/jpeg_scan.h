// The entropy-coded data of a baseline JPEG image to pixels, for the logo and for the toolkit.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/codecs/jpeg_markers.h"

// Sets red, green and blue of width x height pixels, top row first; their top bytes are kept.
// False when the data ends early or holds a code that is in no table. Other damage goes unnoticed.
bool DecodeJpegImage(const JPEG_IMAGE& image, std::span<uint32_t> pixels);

#pragma once

#include <cstddef>

#include "platform/uefi/graphics.h"

// Resamples blue, green and red; the fourth byte of the destination is left alone.
void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, size_t sourceWidth,
                        size_t sourceHeight, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination,
                        size_t destinationWidth, size_t destinationHeight);

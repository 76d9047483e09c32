// The progress bar of the logo screen.
#pragma once

#include "platform/uefi/types.h"

// The bar is as wide as a whole number of equal steps allows. It is drawn only when it was
// created before the logo screen came up.
EFI_STATUS CreateProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);
// One step further. EFI_UNSUPPORTED without a bar.
EFI_STATUS UpdateProgressBar();

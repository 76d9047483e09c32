/*
 * Simulates a graphics card's screen in memory and answers the Graphics Output Protocol's calls on
 * it. OfferModes fills the mode list and selects the first mode through SetMode, which sets the
 * size that PixelAt, Capture and the bounds checks of Blt go by. Blt does the drawing: it checks
 * the areas, works row by row, then records the changed area and charges the clock. The pixel
 * store is empty after a mode change until a Blt touches the screen.
 */
#include "tests/sim/devices/display.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tests/sim/device_paths.h"

namespace sim {
namespace {

constexpr uint32_t kColorBits = 0xFFFFFF;

}  // namespace

Display::Display(Pool& pool, Clock& clock)
    : pool_(pool),
      clock_(clock),
      output_{{.QueryMode = kMethod<&Display::QueryMode>,
               .SetMode = kMethod<&Display::SetMode>,
               .Blt = kMethod<&Display::Blt>,
               .Mode = &mode_},
              this} {
  OfferModes({{1024, 768}, {640, 480}, {800, 600}, {1024, 600}, {1280, 1024}, {1920, 1080}});
}

EFI_HANDLE Display::Connect(Handles& handles) {
  return handles.Install(output_.Get(),
                         handles.InstallPath(MakePath({PciRootNode(), PciNode(1, 0)})));
}

void Display::OfferModes(std::vector<Resolution> modes) {
  modes_ = std::move(modes);
  mode_.MaxMode = modes_.size();
  if (modes_.empty()) {
    // As a card without the memory for any mode reports itself.
    mode_.Mode = 0;
    info_ = {};
    pixels_.clear();
  }
  // With no modes this is refused with EFI_UNSUPPORTED, so the zeroed state above stays.
  SetMode(0);
}

uint32_t Display::PixelAt(size_t x, size_t y) const {
  return pixels_.empty() ? 0 : pixels_.at(y * Width() + x) & kColorBits;
}

Frame Display::Capture() const {
  Frame frame{Width(), Height(), pixels_};
  // Before the first Blt the copy is empty, and this fills it with black.
  frame.pixels.resize(Width() * Height());
  for (uint32_t& pixel : frame.pixels) pixel &= kColorBits;
  return frame;
}

bool Display::Holds(size_t x, size_t y, size_t width, size_t height) const {
  // Comparing with the space left avoids a sum that could wrap: at x 1000 in a 1024-wide mode, a
  // width of 24 fits and 25 does not. The subtractions need the checks of x and y first.
  return x < Width() && y < Height() && width <= Width() - x && height <= Height() - y;
}

uint32_t* Display::Address(size_t x, size_t y) {
  // Allocates on the first call after SetMode. Later calls leave the size alone, so the two
  // pointers of one memmove are both valid.
  pixels_.resize(Width() * Height());
  return &pixels_[y * Width() + x];
}

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Display::Describe(uint32_t mode) const {
  return {.HorizontalResolution = modes_[mode].width,
          .VerticalResolution = modes_[mode].height,
          .PixelFormat = PixelBltOnly,
          .PixelsPerScanLine = modes_[mode].width};
}

EFI_STATUS Display::QueryMode(uint32_t mode, size_t* size,
                              EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= modes_.size() || size == nullptr || info == nullptr) return EFI_INVALID_PARAMETER;
  *size = sizeof(**info);
  return pool_.Give(Pack(Describe(mode)), info);
}

EFI_STATUS Display::SetMode(uint32_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  mode_.Mode = mode;
  info_ = Describe(mode);
  pixels_.clear();
  return EFI_SUCCESS;
}

EFI_STATUS Display::Blt(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                        size_t sourceY, size_t x, size_t y, size_t width, size_t height,
                        size_t delta) {
  const bool readsScreen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool writesScreen = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || width == 0 || height == 0 ||
      (readsScreen && !Holds(sourceX, sourceY, width, height)) ||
      (writesScreen && !Holds(x, y, width, height))) {
    return EFI_INVALID_PARAMETER;
  }
  // The delta is in bytes, so 4096 gives rows of 1024 pixels; 0 means that the buffer's rows are
  // as wide as the area.
  const size_t stride = delta != 0 ? delta / sizeof(Pixel) : width;
  const size_t rowSize = width * sizeof(Pixel);
  // Moving an area down over itself must start at its last row, or rows would be overwritten
  // before they are copied. memmove covers overlap within a row.
  const bool bottomUp = operation == EfiBltVideoToVideo && y > sourceY;
  for (size_t i = 0; i < height; ++i) {
    const size_t row = bottomUp ? height - 1 - i : i;
    switch (operation) {
      case EfiBltVideoFill:
        std::fill_n(Address(x, y + row), width, std::bit_cast<uint32_t>(*buffer));
        break;
      case EfiBltVideoToBltBuffer:
        std::memcpy(buffer + (y + row) * stride + x, Address(sourceX, sourceY + row), rowSize);
        break;
      case EfiBltBufferToVideo:
        std::memcpy(Address(x, y + row), buffer + (sourceY + row) * stride + sourceX, rowSize);
        break;
      case EfiBltVideoToVideo:
        std::memmove(Address(x, y + row), Address(sourceX, sourceY + row), rowSize);
        break;
    }
  }
  if (writesScreen) {
    updates.push_back({x, y, width, height});
    clock_.ChargeFrame();
  }
  return EFI_SUCCESS;
}

}  // namespace sim

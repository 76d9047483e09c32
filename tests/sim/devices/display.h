// The screen behind the Graphics Output Protocol. The text console does not draw on it.
#pragma once

#include <vector>

#include "platform/uefi/graphics.h"
#include "tests/sim/core/handles.h"
#include "tests/sim/devices/frame.h"

namespace sim {

class Display : Pinned {
 public:
  struct Resolution {
    uint32_t width;
    uint32_t height;
  };

  Display(Pool& pool, Clock& clock);

  // Installs the protocol on a new handle with a device path.
  EFI_HANDLE Connect(Handles& handles);
  // Replaces the modes (1024x768, 640x480, 800x600, 1024x600, 1280x1024, 1920x1080) and selects
  // the first. With none, the mode has no size.
  void OfferModes(std::vector<Resolution> modes);

  size_t Width() const { return info_.HorizontalResolution; }
  size_t Height() const { return info_.VerticalResolution; }
  // As 0xRRGGBB.
  uint32_t PixelAt(size_t x, size_t y) const;
  Frame Capture() const;

  // The areas that Blt has changed, in order.
  std::vector<Area> updates;

 private:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  bool Holds(size_t x, size_t y, size_t width, size_t height) const;
  uint32_t* Address(size_t x, size_t y);
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(uint32_t mode) const;

  EFI_STATUS QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(uint32_t mode);
  EFI_STATUS Blt(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                 size_t sourceY, size_t x, size_t y, size_t width, size_t height, size_t delta);

  Pool& pool_;
  Clock& clock_;
  std::vector<Resolution> modes_;
  std::vector<uint32_t> pixels_;  // empty, and so black, until the first Blt in a mode
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{.Info = &info_, .SizeOfInfo = sizeof(info_)};
  Interface<EFI_GRAPHICS_OUTPUT_PROTOCOL> output_;
};

}  // namespace sim

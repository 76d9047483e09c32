#include "tests/sim/devices/tablet.h"

namespace sim {
namespace {

constexpr size_t kAxisRange = 0x8000;

// The middle of the pixel, so that no rounding on the way back misses it.
uint16_t ToAxis(size_t pixel, size_t extent) {
  return static_cast<uint16_t>((2 * pixel + 1) * kAxisRange / (2 * extent));
}

}  // namespace

Tablet::Tablet(Pool& pool, Events& events, const Display& display)
    : UsbDevice(pool, events, kUsbClassHid, u"Tablet"), display_(display) {
  device.IdVendor = 0x0627;
  device.IdProduct = 0x0001;
}

void Tablet::MoveTo(size_t x, size_t y) {
  x_ = ToAxis(x, display_.Width());
  y_ = ToAxis(y, display_.Height());
  Report(0);
}

void Tablet::SetButton(Button button, bool down) {
  const auto bit = static_cast<uint8_t>(button);
  buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
  Report(0);
}

void Tablet::TurnWheel(bool up) { Report(up ? 1 : -1); }

void Tablet::Report(int8_t wheel) { SendReport(Pack(buttons_, x_, y_, wheel)); }

}  // namespace sim

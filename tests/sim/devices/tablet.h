// A USB tablet like QEMU's, which the reference board turns into the pointer protocol.
#pragma once

#include "tests/sim/devices/display.h"
#include "tests/sim/devices/usb_device.h"

namespace sim {

enum class Button : uint8_t { Left = 1, Right = 2 };

// Each call sends one report. The steps of Machine also let the firmware react.
class Tablet : public UsbDevice {
 public:
  Tablet(Pool& pool, Events& events, const Display& display);

  // In pixels of the current mode.
  void MoveTo(size_t x, size_t y);
  void SetButton(Button button, bool down);
  void TurnWheel(bool up);

 private:
  void Report(int8_t wheel);

  const Display& display_;
  uint8_t buttons_ = 0;
  uint16_t x_ = 0;
  uint16_t y_ = 0;
};

}  // namespace sim

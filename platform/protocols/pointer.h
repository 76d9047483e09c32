// The board's pointing device, in screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// What the buttons and the wheel did at the last refresh. Other values mean nothing happened.
enum class PointerEvent : uint32_t {
  None = 0,
  RightButton = 1,  // for as long as it is held
  Click = 2,        // text mode only
  DoubleClick = 4,
  LeftButton = 6,  // for as long as it is held
  WheelUp = 7,
  Extra = 9,  // text mode only
  WheelDown = 10,
};

enum class PointerMode : uint32_t { Graphical = 3 };
enum class PointerCursor : uint32_t { Hidden = 0, DrawnByCaller = 2 };

struct PointerProtocol {
  static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;

  bool Present;  // a pointing device is attached
  // Takes the device's next report; GetPosition and GetEventCode answer from it.
  EFI_STATUS (*Refresh)(PointerProtocol* self);
  EFI_STATUS (*SetArea)(PointerProtocol* self, uint32_t left, uint32_t top, uint32_t width,
                        uint32_t height);
  EFI_STATUS (*Restart)(PointerProtocol* self);  // +0x18: undoes Suspend and Stop
  EFI_STATUS (*Suspend)(PointerProtocol* self);  // +0x20: before a boot option is started
  void* Reserved28;
  EFI_STATUS (*GetPosition)(PointerProtocol* self, uint32_t* x, uint32_t* y, uint32_t* z);
  void* Reserved38;
  EFI_STATUS (*SetMode)(PointerProtocol* self, PointerMode mode);
  EFI_STATUS (*GetEventCode)(PointerProtocol* self, PointerEvent* code);
  void* Reserved50[2];
  EFI_STATUS (*Stop)(PointerProtocol* self);  // +0x60
  void* Reserved68[3];
  EFI_STATUS (*SetCursorState)(PointerProtocol* self, PointerCursor state);
  void* Reserved88[2];
  // +0x98: the user is working with the pointer, so slow periodic work should wait.
  bool (*IsBusy)(PointerProtocol* self);
  void* ReservedA0;
  EFI_STATUS (*EndPass)(PointerProtocol* self);  // called once per pass of the main loop
};
static_assert(offsetof(PointerProtocol, Refresh) == 0x08);
static_assert(offsetof(PointerProtocol, Suspend) == 0x20);
static_assert(offsetof(PointerProtocol, GetPosition) == 0x30);
static_assert(offsetof(PointerProtocol, GetEventCode) == 0x48);
static_assert(offsetof(PointerProtocol, Stop) == 0x60);
static_assert(offsetof(PointerProtocol, SetCursorState) == 0x80);
static_assert(offsetof(PointerProtocol, IsBusy) == 0x98);
static_assert(offsetof(PointerProtocol, EndPass) == 0xA8);

// A component, such as an on-screen keyboard, whose drawing can be sent into a window of the setup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/pointer.h"
#include "platform/uefi/graphics.h"

struct BltRedirectProtocol {
  static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;

  EFI_STATUS (*Start)(BltRedirectProtocol* self);
  void* Reserved08[2];
  EFI_STATUS (*Show)(BltRedirectProtocol* self);
  EFI_STATUS (*Hide)(BltRedirectProtocol* self);
  void* Reserved28[2];
  // 1 for digits only, 3 for text, 0 when the window has been hidden.
  EFI_STATUS (*SetMode)(BltRedirectProtocol* self, uint32_t mode);
  // Of the content, in screen pixels. The anchor is always 0, and y comes before x.
  EFI_STATUS (*GetSize)(BltRedirectProtocol* self, uint32_t* width, uint32_t* height);
  EFI_STATUS (*SetPosition)(BltRedirectProtocol* self, uint32_t anchor, uint32_t y, uint32_t x);
  EFI_STATUS (*GetPosition)(BltRedirectProtocol* self, uint32_t anchor, uint32_t* y, uint32_t* x);
  // Null takes the pointer away.
  EFI_STATUS (*SetPointer)(BltRedirectProtocol* self, PointerProtocol* pointer);
  bool Active;  // the content is shown
  EFI_STATUS (*Stop)(BltRedirectProtocol* self);
  EFI_STATUS (*RegisterBlt)(BltRedirectProtocol* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* output,
                            bool on);
  void* Reserved78;
  // Fills the caller's width x height Blt pixels, or points to as many of its own instead.
  EFI_STATUS (*GetPixels)(BltRedirectProtocol* self, void** pixels);
};
static_assert(offsetof(BltRedirectProtocol, Show) == 0x18);
static_assert(offsetof(BltRedirectProtocol, SetMode) == 0x38);
static_assert(offsetof(BltRedirectProtocol, SetPosition) == 0x48);
static_assert(offsetof(BltRedirectProtocol, Active) == 0x60);
static_assert(offsetof(BltRedirectProtocol, RegisterBlt) == 0x70);
static_assert(offsetof(BltRedirectProtocol, GetPixels) == 0x80);

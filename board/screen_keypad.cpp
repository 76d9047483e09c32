/*
 * Offers a strip of ten keys, 320 by 32 pixels, through the redirect protocol. The caller fetches
 * the picture with GetPixels, places it with SetPosition and hands over the graphics output with
 * RegisterBlt. SetPointer relies on the last two: it turns a click into a key by the stored
 * position and paints that key straight onto the output.
 */
#include "board/screen_keypad.h"

#include <utility>
#include <vector>

#include "platform/protocols/blt_redirect.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr uint32_t kKeyCount = 10;
constexpr uint32_t kKeySize = 32;
constexpr uint32_t kWidth = kKeyCount * kKeySize;
constexpr uint32_t kGapWidth = 2;  // at each key's left and top
// Until setup places the keys: centred near the foot of a 1024 x 768 screen.
constexpr uint32_t kFirstLeft = (1024 - kWidth) / 2;
constexpr uint32_t kFirstTop = 620;
constexpr Pixel kGap{0x24, 0x1F, 0x1B, 0};
constexpr Pixel kKey{0x4A, 0x40, 0x38, 0};
constexpr Pixel kPressedKey{0x00, 0xB7, 0xF2, 0};

EFI_GRAPHICS_OUTPUT_PROTOCOL* gOutput;
uint32_t gX = kFirstLeft;
uint32_t gY = kFirstTop;
// Starts as 10, the index of no key, so that the first press of any key counts as a change.
uint32_t gLitKey = kKeyCount;

// Fills the caller's buffer row by row, so it must have room for 320 * 32 pixels. Columns 32 and
// 33 are gap, and the second key's face starts at 34.
EFI_STATUS GetPixels(BltRedirectProtocol*, void** pixels) {
  auto* pixel = static_cast<Pixel*>(*pixels);
  for (uint32_t y = 0; y < kKeySize; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x)
      *pixel++ = x % kKeySize < kGapWidth || y < kGapWidth ? kGap : kKey;
  }
  return EFI_SUCCESS;
}

// Setup offers the pointer at each of its reads while it is over the keys.
EFI_STATUS SetPointer(BltRedirectProtocol*, PointerProtocol* pointer) {
  uint32_t x = 0, y = 0, z = 0;
  PointerEvent event{};
  if (!pointer || !gOutput || IsError(pointer->GetPosition(pointer, &x, &y, &z)))
    return EFI_SUCCESS;
  pointer->GetEventCode(pointer, &event);
  // With the strip at 352, a click at 400 gives (400 - 352) / 32 = key 1. The subtraction is
  // unsigned and counts on a pointer within the strip.
  const uint32_t key = (x - gX) / kKeySize;
  // The exchange runs for a left click alone, so other events leave the lit key as it was. A
  // button held on one key is logged and painted once.
  if (event != PointerEvent::LeftButton || std::exchange(gLitKey, key) == key) return EFI_SUCCESS;
  DebugPrint("keypad: key %u\n", key);
  std::vector<Pixel> lit(kKeySize * kKeySize, kPressedKey);
  return gOutput->Blt(gOutput, lit.data(), EfiBltBufferToVideo, 0, 0, gX + key * kKeySize, gY,
                      kKeySize, kKeySize, 0);
}

template <bool active>
EFI_STATUS SetActive(BltRedirectProtocol* self) {
  self->Active = active;
  return EFI_SUCCESS;
}

BltRedirectProtocol gKeypad{
    .Start = SetActive<false>,
    .Show = SetActive<true>,
    .Hide = SetActive<false>,
    .SetMode =
        [](BltRedirectProtocol*, uint32_t mode) {
          DebugPrint("keypad: mode %u\n", mode);
          return EFI_SUCCESS;
        },
    .GetSize =
        [](BltRedirectProtocol*, uint32_t* width, uint32_t* height) {
          *width = kWidth;
          *height = kKeySize;
          return EFI_SUCCESS;
        },
    .SetPosition =
        [](BltRedirectProtocol*, uint32_t, uint32_t y, uint32_t x) {
          // The protocol passes y ahead of x, here and in GetPosition.
          gX = x;
          gY = y;
          return EFI_SUCCESS;
        },
    .GetPosition =
        [](BltRedirectProtocol*, uint32_t, uint32_t* y, uint32_t* x) {
          *x = gX;
          *y = gY;
          return EFI_SUCCESS;
        },
    .SetPointer = SetPointer,
    .Stop = SetActive<false>,
    .RegisterBlt =
        [](BltRedirectProtocol*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, bool) {
          gOutput = output;
          return EFI_SUCCESS;
        },
    .GetPixels = GetPixels,
};

}  // namespace

EFI_STATUS StartScreenKeypad() { return InstallProtocol(&gKeypad); }

}  // namespace board

#include "board/frame_clock.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "board/debug_log.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr size_t kScreenPixels = 1024 * 768;
constexpr int kBlendRuns = 5;

// The members that are stood in for.
decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gBlt;
decltype(KeyCodeProtocol::ReadKey) gReadKey;
decltype(PointerProtocol::GetPosition) gGetPosition;

uint64_t gInputCount = 0;
uint64_t gInputTime = 0;
uint64_t gPixelsDrawn = 0;
uint64_t gDrawnTime = 0;
std::optional<std::pair<uint32_t, uint32_t>> gPosition;

// Premultiplied, two channels at a time.
uint64_t TimeBlend(const std::vector<uint32_t>& source, std::vector<uint32_t>& target) {
  constexpr uint32_t kAlternate = 0x00FF00FF;
  volatile uint32_t* out = target.data();
  const uint64_t start = ReadTimeStampCounter();
  for (size_t i = 0; i < source.size(); ++i) {
    const uint32_t rest = 256 - (source[i] >> 24);
    const uint32_t below = out[i];
    out[i] = source[i] + (((below & kAlternate) * rest >> 8) & kAlternate) +
             (((below >> 8) & kAlternate) * rest & ~kAlternate);
  }
  return ReadTimeStampCounter() - start;
}

void LogBlendTime() {
  const std::vector<uint32_t> source(kScreenPixels, 0x80402010);
  std::vector<uint32_t> target(kScreenPixels);
  uint64_t best = UINT64_MAX;
  for (int run = 0; run < kBlendRuns; ++run) best = std::min(best, TimeBlend(source, target));
  Log("frame clock: a blend takes %lu ticks", best);
}

void NoteInput() {
  ++gInputCount;
  gInputTime = ReadTimeStampCounter();
}

EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t fromX, size_t fromY, size_t toX,
               size_t toY, size_t width, size_t height, size_t delta) {
  const EFI_STATUS status =
      gBlt(self, buffer, operation, fromX, fromY, toX, toY, width, height, delta);
  gPixelsDrawn += width * height;
  gDrawnTime = ReadTimeStampCounter();
  return status;
}

EFI_STATUS ReadKey(KeyCodeProtocol* self, KEY_RECORD* key) {
  if (gPixelsDrawn != 0) {
    Log("frame clock: %lu pixels until tsc %lu, after input %lu at tsc %lu",
        std::exchange(gPixelsDrawn, 0), gDrawnTime, gInputCount, gInputTime);
  }
  const EFI_STATUS status = gReadKey(self, key);
  if (!IsError(status) && !key->IsLoneModifier()) NoteInput();
  return status;
}

EFI_STATUS GetPosition(PointerProtocol* self, uint32_t* x, uint32_t* y, uint32_t* z) {
  const EFI_STATUS status = gGetPosition(self, x, y, z);
  if (IsError(status)) return status;
  const std::pair position(*x, *y);
  if (std::exchange(gPosition, position).value_or(position) != position) NoteInput();
  return status;
}

}  // namespace

EFI_STATUS StartFrameClock() {
  auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* keyboard = HandleProtocol<KeyCodeProtocol>(gST->ConsoleInHandle);
  auto* pointer = LocateProtocol<PointerProtocol>();
  if (!display || !keyboard || !pointer) return EFI_NOT_FOUND;
  LogBlendTime();
  gBlt = std::exchange(display->Blt, Blt);
  gReadKey = std::exchange(keyboard->ReadKey, ReadKey);
  gGetPosition = std::exchange(pointer->GetPosition, GetPosition);
  return EFI_SUCCESS;
}

}  // namespace board

#include "post/logo/graphics_mode.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/protocols/setup_state.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/variables.h"
#include "post/console/console.h"

namespace {

constexpr SCREEN_SIZE kStandardResolution = {1024, 768};

constexpr size_t kEdidFeatures = 24;
constexpr uint8_t kEdidPreferredTiming = 0x02;

// In the first detailed timing: a low byte, and two bytes on the high nibble that extends it.
constexpr size_t kEdidWidth = 56;
constexpr size_t kEdidHeight = 59;

struct GRAPHICS_MODE {
  uint32_t number;
  SCREEN_SIZE size;
};

std::vector<GRAPHICS_MODE> ListModes(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  std::vector<GRAPHICS_MODE> modes;
  for (uint32_t number = 0; number < output->Mode->MaxMode; ++number) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (IsError(output->QueryMode(output, number, &size, &info))) continue;
    modes.push_back({number, {info->HorizontalResolution, info->VerticalResolution}});
    FreePoolAndClear(info);
  }
  return modes;
}

size_t Distance(size_t a, size_t b) { return a > b ? a - b : b - a; }

std::optional<SCREEN_SIZE> ParseNativeResolution(const EFI_EDID_ACTIVE_PROTOCOL& display) {
  const uint8_t* edid = display.Edid;
  if (!edid || display.SizeOfEdid <= kEdidHeight + 2) return std::nullopt;
  if (!(edid[kEdidFeatures] & kEdidPreferredTiming)) return std::nullopt;
  const auto read = [edid](size_t at) { return edid[at] + size_t{256} * (edid[at + 2] >> 4); };
  const SCREEN_SIZE native = {read(kEdidWidth), read(kEdidHeight)};
  if (native.width == 0 || native.height == 0) return std::nullopt;
  return native;
}

std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output,
                                   std::optional<SCREEN_SIZE> native) {
  std::optional<uint32_t> sameAspect;
  std::optional<uint32_t> standard;
  for (const auto& [number, size] : ListModes(output)) {
    if (size == native) return number;
    if (native && size.width * native->height == size.height * native->width) sameAspect = number;
    if (size == kStandardResolution) standard = number;
  }
  return sameAspect ? sameAspect : standard;
}

}  // namespace

bool WantsNativeResolution() {
  const auto state = ReadVariableAs<SETUP_STATE>(kSetupStateVariable, kSetupStateVariableGuid);
  return state && state->postDisplay == PostDisplay::NativeLogo;
}

SCREEN_SIZE GetScreenResolution() {
  if (!gGraphicsOutput) return {};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info = *gGraphicsOutput->Mode->Info;
  return {info.HorizontalResolution, info.VerticalResolution};
}

void SetClosestGraphicsMode(SCREEN_SIZE size) {
  if (!gGraphicsOutput) return;
  const std::vector<GRAPHICS_MODE> modes = ListModes(gGraphicsOutput);
  const auto closest =
      std::ranges::min_element(modes.rbegin(), modes.rend(), {}, [size](const GRAPHICS_MODE& mode) {
        return Distance(mode.size.width, size.width) + Distance(mode.size.height, size.height);
      });
  if (closest != modes.rend()) gGraphicsOutput->SetMode(gGraphicsOutput, closest->number);
}

void SelectNativeGopMode() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  const auto display = std::ranges::find_if(
      handles, [](EFI_HANDLE handle) { return !DevicePathOfHandle(handle).empty(); });
  if (display == handles.end()) return;

  std::optional<SCREEN_SIZE> native;
  if (const auto* edid = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(*display)) {
    if (!WantsNativeResolution()) {
      ClearGraphicsScreen();
      return;
    }
    native = ParseNativeResolution(*edid);
  }

  // The console's own output may stand in front of the display's, and must learn of the change.
  RefreshGraphicsOutput();
  const std::optional<uint32_t> mode =
      gGraphicsOutput ? ChooseMode(gGraphicsOutput, native) : std::nullopt;
  if (!mode) return;
  gGraphicsOutput->SetMode(gGraphicsOutput, *mode);
  ClearGraphicsScreen();
}

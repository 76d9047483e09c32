#include "post/logo/post_screen.h"

#include <algorithm>
#include <utility>

#include "engine/base/hii_strings.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/post_images.h"
#include "platform/uefi/console.h"
#include "platform/uefi/firmware_files.h"
#include "platform/uefi/variables.h"
#include "post/console/console.h"
#include "post/console/post_text_window.h"
#include "post/logo/bgrt.h"
#include "post/logo/draw_image.h"
#include "post/services/post_services.h"
#include "post/text/screen/screen_buffer.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr SCREEN_SIZE kUhdResolution = {3840, 2160};

constexpr size_t kSetupHintMargin = 60;
constexpr Pixel kSetupHintColor = {0x98, 0x98, 0x98, 0};

bool DrawLogoFile(ByteView file) {
  gKeepGraphicsMode = WantsNativeResolution();
  if (gKeepGraphicsMode) SelectNativeGopMode();
  const Placement placement = gKeepGraphicsMode ? Placement::TopCenter : Placement::Center;
  return !IsError(DrawImage(file, placement, 0, 0, true));
}

// A driver's pictures as it hands them out.
struct BADGE {
  Buffer image;
  uint32_t placement = 0;
  size_t x = 0;
  size_t y = 0;

  bool operator==(const BADGE& other) const {
    return std::ranges::equal(image.View(), other.image.View()) && placement == other.placement &&
           x == other.x && y == other.y;
  }
};

// The logo screen has room for few badges, and a driver that never runs out of them, or repeats
// the last one for ever, must not hold POST up.
constexpr uint32_t kMaxBadgesPerDriver = 16;

// Only the first badge may change the mode, and only with `adjustMode`. False when any failed.
bool DrawBadges(bool adjustMode) {
  bool allDrawn = true;
  for (EFI_HANDLE handle : LocateHandles<EFI_OEM_BADGING_PROTOCOL>()) {
    auto* badging = HandleProtocol<EFI_OEM_BADGING_PROTOCOL>(handle);
    BADGE last;
    for (uint32_t instance = 0; badging && instance < kMaxBadgesPerDriver; ++instance) {
      uint8_t* image = nullptr;
      size_t size = 0;
      BADGE badge;
      if (IsError(badging->GetImage(badging, instance, &image, &size, &badge.placement, &badge.x,
                                    &badge.y))) {
        break;
      }
      badge.image = Buffer::Adopt(image, size);
      if (instance > 0 && badge == last) break;
      allDrawn &= !IsError(DrawImage(badge.image.View(), Placement{badge.placement}, badge.x,
                                     badge.y, std::exchange(adjustMode, false)));
      last = std::move(badge);
    }
  }
  return allDrawn;
}

void DrawSetupHint() {
  if (IsUhdScreen()) return;
  const auto items = ReadBoardItemControl();
  if (!items || !items->showSetupHint) return;
  gPostServices.DrawQuietBootText(GetString(StringId::PressDelForSetup).c_str(), 0,
                                  kSetupHintMargin, static_cast<uint32_t>(Placement::BottomCenter),
                                  kSetupHintColor, Pixel{});
}

void ClearConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out) {
  out->EnableCursor(out, false);
  out->SetAttribute(out, kBlankAttribute);
  out->ClearScreen(out);
  // With this on record, a flush sends the text again and leaves the picture's rows alone.
  gFlushedScreen->attribute.fill(kBlankAttribute);
  gFlushedScreen->character.fill(u' ');
}

// Draws it at the top left of the centred text area, and returns how many rows it takes.
size_t DrawPostImage() {
  if (!gGraphicsOutput) return 0;
  const SCREEN_SIZE screen = GetScreenResolution();
  const auto x = static_cast<ptrdiff_t>(screen.width - EFI_GLYPH_WIDTH * gScreenColumns) / 2;
  const auto y = static_cast<ptrdiff_t>(screen.height - EFI_GLYPH_HEIGHT * gScreenRows) / 2;
  SCREEN_SIZE size;
  DrawImage(ReadFvRawSection(POST_SCREEN_IMAGE_FILE_GUID).View(), Placement::TopLeft, x, y, false,
            &size);
  return (size.height + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT;
}

}  // namespace

bool IsUhdScreen() {
  const SCREEN_SIZE screen = GetScreenResolution();
  return screen.width >= kUhdResolution.width || screen.height >= kUhdResolution.height;
}

void ShowPostLogo() {
  gLogoBox = {};
  gLogoCount = 1;
  const Buffer logo = ReadFvRawSection(BOOT_LOGO_FILE_GUID);
  const bool logoDrawn = !logo || DrawLogoFile(logo.View());
  const bool badgesDrawn = DrawBadges(!logo);
  gLogoCount = 0;

  if (logoDrawn && badgesDrawn) {
    if (gKeepGraphicsMode) InstallBgrt(CaptureLogoAsBmp(), gLogoBox.left, gLogoBox.top);
    DrawSetupHint();
  }
  gLogoScreenSize = GetScreenResolution();
}

void DrawFullScreenLogo(ByteView picture) {
  if (picture.empty()) return;
  gKeepGraphicsMode = false;
  gLogoCount = 1;
  DrawImage(picture, Placement::BottomCenter, 0, 0, true);
  gLogoCount = 0;
}

void ShowUhdPostLogo() {
  if (IsUhdScreen()) DrawFullScreenLogo(ReadFvRawSection(ZELT_FULL_SCREEN_LOGO_FILE_GUID).View());
}

void DrawPostScreen() {
  if (!gST->ConOut) return;
  if (gPostStatus <= PostStatus::LogoScreen) gPostStatus = PostStatus::TextScreen;
  SwitchConsoleToText();
  LeaveOversizedTextMode();
  ClearConsole(gST->ConOut);
  InvalidateBgrtStatus();
  if (gPostStatus >= PostStatus::BootMenuRequested) return;

  ShowPostTextWindow(DrawPostImage());
  RunHook(HookAfterPostScreenShown);
}

void EraseLogo() {
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
}

SCREEN_CAPTURE CaptureGraphicsScreen() {
  RefreshGraphicsOutput();
  if (!gLogoShown) return {};
  const SCREEN_SIZE size = GetScreenResolution();
  Buffer pixels = Buffer::Allocate(size.width * size.height * sizeof(Pixel));
  if (!pixels) return {};
  gGraphicsOutput->Blt(gGraphicsOutput, pixels.As<Pixel>().data(), EfiBltVideoToBltBuffer, 0, 0, 0,
                       0, size.width, size.height, 0);
  return {std::move(pixels), size};
}

void RestoreScreenCapture(SCREEN_CAPTURE capture) {
  if (capture.pixels && gGraphicsOutput) {
    SwitchConsoleToGraphics();
    if (GetScreenResolution() != capture.size) SetClosestGraphicsMode(capture.size);
    BltImageAtPlacement(capture.pixels.As<Pixel>().data(), Placement::TopLeft, capture.size.width,
                        capture.size.height, 0, 0, capture.size.width);
  }
  if (gST->ConOut && (!gLogoShown || !gGraphicsOutput)) {
    EraseLogo();
    DrawPostScreen();
  }
}

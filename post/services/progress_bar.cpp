#include "post/services/progress_bar.h"

#include <algorithm>
#include <optional>

#include "platform/uefi/graphics.h"
#include "post/console/console.h"
#include "post/services/post_services.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {0, 0, 0, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kGrey = {192, 192, 192, 0};
constexpr size_t kFrameWidth = 2;

struct PROGRESS_BAR {
  size_t x;
  size_t y;
  size_t width;
  size_t height;
  size_t step;
  size_t filled = 0;
};

std::optional<PROGRESS_BAR> gProgressBar;
bool gOnLogoScreen = false;

void Fill(EFI_GRAPHICS_OUTPUT_BLT_PIXEL color, size_t x, size_t y, size_t width, size_t height) {
  gGraphicsOutput->Blt(gGraphicsOutput, &color, EfiBltVideoFill, 0, 0, x, y, width, height, 0);
}

void DrawBar(const PROGRESS_BAR& bar) {
  const size_t frame = std::min({kFrameWidth, bar.width, bar.height});
  Fill(kBlack, bar.x, bar.y, bar.width, bar.height);
  Fill(kGrey, bar.x, bar.y, bar.filled, bar.height);
  Fill(kGrey, bar.x, bar.y, bar.width, frame);
  Fill(kGrey, bar.x, bar.y + bar.height - frame, bar.width, frame);
  Fill(kGrey, bar.x, bar.y, frame, bar.height);
  Fill(kGrey, bar.x + bar.width - frame, bar.y, frame, bar.height);
}

}  // namespace

EFI_STATUS CreateProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  if (steps == 0) return EFI_INVALID_PARAMETER;
  const size_t step = width / steps;
  gProgressBar = PROGRESS_BAR{x, y, steps * step, height, step};
  gOnLogoScreen = false;
  return EFI_SUCCESS;
}

EFI_STATUS UpdateProgressBar() {
  if (!gProgressBar) return EFI_UNSUPPORTED;
  gProgressBar->filled += gProgressBar->step;
  if (gOnLogoScreen && gLogoShown && gGraphicsOutput != nullptr &&
      gProgressBar->filled <= gProgressBar->width) {
    DrawBar(*gProgressBar);
  }
  return EFI_SUCCESS;
}

void ShowProgressBarOnLogoScreen() {
  gOnLogoScreen = true;
  UpdateProgressBar();
}

#include "post/text/screen/backdrop.h"

#include "platform/uefi/graphics.h"
#include "post/console/console.h"

Backdrop::~Backdrop() {
  RestoreScreen(text_.release());
  if (!pixels_ || size_ != GetScreenResolution()) return;
  Transfer(EfiBltBufferToVideo);
  *gFlushedScreen = *shownText_;
  if (dirtyFirst_ != kNoDirtyLine) MarkLinesDirty(dirtyFirst_, dirtyLast_);
}

bool Backdrop::Save() {
  if (text_) return true;
  text_.reset(SaveScreen());
  if (!text_) return false;

  shownText_.reset(SaveScreen());
  if (!shownText_) return true;
  *shownText_ = *gFlushedScreen;
  dirtyFirst_ = gDirtyLineFirst;
  dirtyLast_ = gDirtyLineLast;
  size_ = GetScreenResolution();
  pixels_ = Buffer::Allocate(size_.width * size_.height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  if (pixels_ && IsError(Transfer(EfiBltVideoToBltBuffer))) pixels_ = {};
  return true;
}

void Backdrop::CopyTextBack() const {
  if (!text_) return;
  gActiveScreen->attribute = text_->attribute;
  gActiveScreen->character = text_->character;
  MarkScreenDirty();
}

void Backdrop::Discard() {
  text_.reset();
  pixels_ = {};
}

EFI_STATUS Backdrop::Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation) {
  return gGraphicsOutput->Blt(gGraphicsOutput, pixels_.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>().data(),
                              operation, 0, 0, 0, 0, size_.width, size_.height, 0);
}

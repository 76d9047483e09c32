#pragma once

#include "platform/runtime/buffer.h"
#include "platform/uefi/graphics.h"
#include "post/logo/graphics_mode.h"
#include "post/text/screen/screen_buffer.h"

// What lies beneath a popup, put back at the end of its life. The text buffer knows nothing of a
// logo, a POST image or the graphical setup, so the pixels are kept as well.
class Backdrop {
 public:
  Backdrop() = default;
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  ~Backdrop();

  // Only the first call saves. False when there is no memory for the text.
  bool Save();
  // Puts the saved text, if any, into the live buffer, and goes on keeping it.
  void CopyTextBack() const;
  // Leaves the screen as it will be.
  void Discard();

 private:
  EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation);

  PoolPtr<SCREEN_BUFFER> text_;
  Buffer pixels_;
  SCREEN_SIZE size_;
  // The state of the flush that goes with those pixels.
  PoolPtr<SCREEN_BUFFER> shownText_;
  size_t dirtyFirst_ = kNoDirtyLine;
  size_t dirtyLast_ = kNoDirtyLine;
};

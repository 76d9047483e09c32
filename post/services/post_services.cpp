#include "post/services/post_services.h"

#include <algorithm>

#include "engine/base/hii_font.h"
#include "engine/base/hii_services.h"
#include "engine/model/post_status.h"
#include "platform/uefi/services.h"
#include "post/console/console.h"
#include "post/console/post_text_window.h"
#include "post/flow/post_flow.h"
#include "post/flow/services_override.h"
#include "post/logo/draw_image.h"
#include "post/logo/post_screen.h"
#include "post/services/dialogs.h"
#include "post/services/progress_bar.h"
#include "post/text/screen/screen_buffer.h"

namespace {

using Override = PostServicesOverrideProtocol;

// A member that the override, when there is one, carries out in place of `local`.
template <auto member, auto local, class... Arguments>
EFI_STATUS Overridable(Arguments... arguments) {
  const Override* other = GetPostServicesOverride();
  return other != nullptr ? (other->*member)(arguments...) : local(arguments...);
}

template <auto member, auto local, class... Arguments>
EFI_STATUS Dialog(Arguments... arguments) {
  return gST->ConOut == nullptr ? EFI_NOT_READY : Overridable<member, local>(arguments...);
}

template <class... Arguments>
EFI_STATUS MenuDialog(Arguments... arguments) {
  if (gPostStatus < PostStatus::InPostFlow) return EFI_NOT_READY;
  return Dialog<&Override::ShowPostMenu, ShowPostMenu>(arguments...);
}

EFI_STATUS WriteMessage(const char16_t* text, bool newLine) {
  if (!gPostOutputEnabled) return EFI_UNSUPPORTED;
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  return text == nullptr ? EFI_INVALID_PARAMETER : WritePostText(text, newLine);
}

EFI_STATUS WritePostMessage(const char16_t* text) { return WriteMessage(text, true); }

EFI_STATUS AppendPostMessage(const char16_t* text, size_t mode) {
  return mode == PostServicesProtocol::kAppendToLine ? WriteMessage(text, false) : EFI_UNSUPPORTED;
}

EFI_STATUS DrawQuietBootText(const char16_t* text, size_t x, size_t y, uint32_t placement,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  RefreshGraphicsOutput();
  if (IsError(LocateHiiProtocols()) || gGraphicsOutput == nullptr || !gLogoShown) {
    return EFI_UNSUPPORTED;
  }
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  if (*text == 0) return EFI_SUCCESS;

  STRING_IMAGE image;
  const EFI_STATUS status = RenderStringImage(text, foreground, background, image);
  if (IsError(status)) return status;
  BltImageAtPlacement(image.pixels.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>().data(),
                      static_cast<Placement>(placement), image.width, EFI_GLYPH_HEIGHT,
                      static_cast<ptrdiff_t>(x), static_cast<ptrdiff_t>(y), image.width);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostScreen() {
  if (!gPostOutputEnabled || !gLogoShown) return EFI_UNSUPPORTED;
  RefreshGraphicsOutput();
  if (gGraphicsOutput == nullptr) return EFI_UNSUPPORTED;
  gLogoShown = false;
  EraseLogo();
  MarkScreenDirty();
  FlushScreen();
  DrawPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS SetTextCursor(size_t column, size_t row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostTextColumn = column;
  gPostTextRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS GetTextCursor(size_t* column, size_t* row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostTextColumn, gScreenColumns - 1);
  *row = std::min(gPostTextRow, gScreenRows - 1);
  return EFI_SUCCESS;
}

uint32_t GetPostStatus() { return static_cast<uint32_t>(gPostStatus); }

EFI_STATUS SetTextAttribute(uint8_t attribute) {
  gPostTextAttribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS GetTextAttribute(uint8_t* attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = gPostTextAttribute;
  return EFI_SUCCESS;
}

}  // namespace

constinit PostServicesProtocol gPostServices = {
    .RunPostFlow = RunPostFlow,
    .WritePostMessage = WritePostMessage,
    .AppendPostMessage = AppendPostMessage,
    .DrawQuietBootText = DrawQuietBootText,
    .ShowGraphicsMessageBox = Dialog<&Override::ShowGraphicsMessageBox, ShowGraphicsMessageBox>,
    .ShowPostScreen = ShowPostScreen,
    .SetTextCursor = SetTextCursor,
    .GetTextCursor = GetTextCursor,
    .CreateProgressBar = Overridable<&Override::CreateProgressBar, CreateProgressBar>,
    .UpdateProgressBar = Overridable<&Override::UpdateProgressBar, UpdateProgressBar>,
    .GetPostStatus = GetPostStatus,
    .ShowInfoBox = Dialog<&Override::ShowInfoBox, ShowInfoBox>,
    .SetTextAttribute = SetTextAttribute,
    .ShowPostMenu = MenuDialog,
    .ShowMessageBoxEx = Dialog<&Override::ShowMessageBoxEx, ShowMessageBoxEx>,
    .ShowProgressBox = Dialog<&Override::ShowProgressBox, ShowProgressBox>,
    .GetTextAttribute = GetTextAttribute,
    .ShowTextEntryBox = Dialog<&Override::ShowTextEntryBox, ShowTextEntryBox>,
};

#include "gui/core/mouse_cursor.h"

#include "gui/view/view.h"
#include "platform/protocols/vendor_image.h"
#include "resources/skin_ids.h"

namespace {

constexpr int32_t kCursorSize = 32;

}  // namespace

CMouseCursor::CMouseCursor(CView* parent) {
  CView* view = CreateView(parent);
  view->SetSize(kCursorSize, kCursorSize);
  view->SetImageShown(true);
  SetShape(CursorShape::Arrow);
}

void CMouseCursor::SetShape(CursorShape shape) {
  const SkinImage image =
      shape == CursorShape::Hand ? SkinImage::CursorHand : SkinImage::CursorArrow;
  GetView()->SetImageFromFirmwareFile(ZELT_GUI_IMAGE_PACKAGE_GUID, static_cast<uint32_t>(image));
}

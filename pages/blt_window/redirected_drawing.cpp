#include "pages/blt_window/redirected_drawing.h"

#include "gui/controls/blt_window.h"
#include "gui/core/desktop.h"
#include "gui/core/ui_system.h"
#include "gui/input/pointer_device.h"
#include "gui/ports.h"
#include "gui/view/screen_surface.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "platform/gfx/bitmap.h"
#include "platform/uefi/services.h"

namespace {

struct CONNECTION {
  BltRedirectProtocol* component = nullptr;
  WeakRef<CBltWindow> window;
  EFI_GRAPHICS_OUTPUT_PROTOCOL output{};
  PointerProtocol pointer{};
  bool shownByEditBox = false;
  bool suspended = false;  // hidden under an overlay page
} gConnection;

PointerProtocol* GetFirmwarePointer() { return GetUiSystem().GetPointerDevice()->GetProtocol(); }

bool IsShown() { return gConnection.window && gConnection.component->Active; }

// On the screen.
SkIRect GetContentBounds() {
  constexpr uint32_t kLargestCoordinate = 0x7FFF;
  BltRedirectProtocol* component = gConnection.component;
  uint32_t x = 0, y = 0, width = 0, height = 0;
  component->GetPosition(component, 0, &y, &x);
  component->GetSize(component, &width, &height);
  if (std::max({x, y, width, height}) > kLargestCoordinate) return {};
  return SkIRect::MakeXYWH(x, y, width, height);
}

bool IsInside(int32_t x, int32_t y) {
  if (!IsShown() || gConnection.window->IsDragging()) return false;
  const SkIRect content = GetContentBounds();
  return x > content.left && x < content.right && y > content.top && y < content.bottom;
}

bool BltWindowPointerHit(int32_t x, int32_t y) {
  const bool inside = IsInside(x, y);
  gConnection.component->SetPointer(gConnection.component, inside ? &gConnection.pointer : nullptr);
  return inside;
}

EFI_STATUS BltPointerGetState(PointerProtocol*, uint32_t* x, uint32_t* y, uint32_t* z) {
  if (!IsShown()) return EFI_UNSUPPORTED;
  GetFirmwarePointer()->GetPosition(GetFirmwarePointer(), x, y, z);
  if (IsInside(static_cast<int32_t>(*x), static_cast<int32_t>(*y))) return EFI_SUCCESS;
  *x = *y = *z = 0;
  return EFI_NOT_READY;
}

EFI_STATUS BltPointerRead(PointerProtocol* self, PointerEvent* code) {
  uint32_t x = 0, y = 0, z = 0;
  *code = PointerEvent::None;
  const EFI_STATUS status = BltPointerGetState(self, &x, &y, &z);
  return IsError(status) ? status : GetFirmwarePointer()->GetEventCode(GetFirmwarePointer(), code);
}

// Calls copy(content row, content column, offset in the caller's buffer, pixels) for each row of
// the part of a screen rectangle that lies in the content.
template <typename Copy>
void ForEachRowInContent(const SkIRect& content, size_t x, size_t y, size_t width, size_t height,
                         Copy copy) {
  const size_t left = std::max<size_t>(x, content.left);
  const size_t top = std::max<size_t>(y, content.top);
  if (left >= size_t(content.right) || left - x >= width) return;
  const size_t count = std::min(content.right - left, width - (left - x));
  for (size_t row = top; row < size_t(content.bottom) && row - y < height; ++row) {
    copy(row - content.top, left - content.left, (row - y) * width + (left - x), count);
  }
}

const SkBitmap* GetContentImage(const SkIRect& content) {
  const SkBitmap* image = gConnection.window->GetContent()->GetImage();
  return image && image->width() == content.width() && image->height() == content.height()
             ? image
             : nullptr;
}

EFI_STATUS ReadContent(uint8_t* buffer, size_t x, size_t y, size_t width, size_t height) {
  const SkIRect content = GetContentBounds();
  const SkBitmap* image = GetContentImage(content);
  if (!image) return EFI_NOT_FOUND;
  ForEachRowInContent(content, x, y, width, height,
                      [&](size_t row, size_t column, size_t offset, size_t count) {
                        std::memcpy(buffer + offset * sizeof(SkPixel), image->row(row) + column,
                                    count * sizeof(SkPixel));
                      });
  return EFI_SUCCESS;
}

// The page's background is drawn again where a window that changed its size no longer covers it.
void RefreshPageImage() {
  GUI_NODE* image = FindNodeIf(gCurrentPageNode.Get(), [](const GUI_NODE& node) {
    return node.kind == WidgetKind::Picture;
  });
  if (image) image->RaiseRefresh(RefreshLevel::State);
}

EFI_STATUS DrawContent(const uint8_t* buffer, size_t x, size_t y, size_t width, size_t height) {
  const SkIRect content = GetContentBounds();
  Buffer pixels = Buffer::Allocate(sizeof(SkPixel) * content.width() * content.height());
  if (!pixels) return EFI_OUT_OF_RESOURCES;
  if (width == size_t(content.width()) && height == size_t(content.height())) {
    CopyBytes(pixels.Span(), {buffer, pixels.size()});
  } else {
    // A content of another size starts from nothing.
    if (!GetContentImage(content)) RefreshPageImage();
    ReadContent(pixels.data(), content.left, content.top, content.width(), content.height());
    ForEachRowInContent(content, x, y, width, height,
                        [&](size_t row, size_t column, size_t offset, size_t count) {
                          std::memcpy(&pixels.As<SkPixel>()[row * content.width() + column],
                                      buffer + offset * sizeof(SkPixel), count * sizeof(SkPixel));
                        });
  }
  gConnection.window->GetView()->SetVisible(true);
  gConnection.window->RefreshContent(false, pixels.View());
  return EFI_SUCCESS;
}

// The rows of the caller's buffer are `width` pixels apart, whatever its Delta says.
EFI_STATUS BltWindowBltHook(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels,
                            EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t fromX, size_t fromY,
                            size_t toX, size_t toY, size_t width, size_t height, size_t) {
  if (!gConnection.window) return EFI_NOT_FOUND;
  auto* buffer = reinterpret_cast<uint8_t*>(pixels);
  if (operation == EfiBltVideoToBltBuffer && buffer)
    return ReadContent(buffer, fromX, fromY, width, height);
  if (operation == EfiBltBufferToVideo && buffer)
    return DrawContent(buffer, toX, toY, width, height);
  if (operation == EfiBltBufferToVideo) gConnection.window->GetView()->SetVisible(false);
  return EFI_SUCCESS;
}

void Disconnect() {
  BltRedirectProtocol* component = gConnection.component;
  component->Hide(component);
  component->Stop(component);
  component->SetPointer(component, nullptr);
  component->RegisterBlt(component, nullptr, false);
  GetUiSystem().GetPointerDevice()->SetInterceptor(nullptr);
  gConnection = {};
}

void Connect(BltRedirectProtocol* component) {
  gConnection.component = component;
  gConnection.output = {
      .QueryMode =
          [](auto*, uint32_t mode, size_t* size, auto** info) {
            auto* display = GetScreenSurface().GetDisplay();
            return display->QueryMode(display, mode, size, info);
          },
      .SetMode =
          [](auto*, uint32_t mode) {
            auto* display = GetScreenSurface().GetDisplay();
            return display->SetMode(display, mode);
          },
      .Blt = BltWindowBltHook,
      .Mode = GetScreenSurface().GetDisplay()->Mode,
  };
  gConnection.pointer = *GetFirmwarePointer();
  gConnection.pointer.GetPosition = BltPointerGetState;
  gConnection.pointer.GetEventCode = BltPointerRead;

  component->SetPointer(component, &gConnection.pointer);
  component->RegisterBlt(component, &gConnection.output, true);
  component->Start(component);
  gConnection.window = Create<CBltWindow>(GetDesktop().GetContentRoot(), component);
  // Without a window the component must not keep drawing through us or reading the pointer.
  if (!gConnection.window || !gConnection.window->GetView()) return Disconnect();
  gConnection.window->GetView()->SetVisible(false);
  GetUiSystem().GetPointerDevice()->SetInterceptor(BltWindowPointerHit);
  AtSetupEnd(Disconnect);
}

void SetWindowShown(bool shown) {
  BltRedirectProtocol* component = gConnection.component;
  (shown ? component->Show : component->Hide)(component);
  gConnection.window->GetView()->SetVisible(shown);
  if (!shown) return;
  gConnection.window->RefreshContent(true);
  gConnection.window->GetView()->BringToFront();
}

// Connects on first use, until setup ends.
bool OpenBltWindow() {
  if (!gConnection.component) {
    if (auto* component = LocateProtocol<BltRedirectProtocol>()) Connect(component);
  }
  return gConnection.window;
}

}  // namespace

void KeepBltWindowAbovePage(bool isOverlay) {
  if (gConnection.suspended ? !isOverlay : IsShown() && isOverlay) {
    gConnection.suspended = isOverlay;
    SetWindowShown(!isOverlay);
  } else if (IsShown()) {
    gConnection.window->GetView()->BringToFront();
  }
}

void ShowOnScreenKeyboard(KeyboardMode mode) {
  if (!OpenBltWindow()) return;
  gConnection.component->SetMode(gConnection.component, static_cast<uint32_t>(mode));
  if (IsShown()) return gConnection.window->GetView()->BringToFront();
  gConnection.shownByEditBox = true;
  SetWindowShown(true);
}

void HideBltWindow() {
  if (!gConnection.window) return;
  if (std::exchange(gConnection.shownByEditBox, false)) {
    gConnection.suspended = false;
    SetWindowShown(false);
  }
  gConnection.component->SetMode(gConnection.component, 0);
}

bool IsPointerInBltWindow() {
  if (!IsShown()) return false;
  return gConnection.window->GetView()->ContainsPoint(GetUiSystem().GetPointerX(),
                                                      GetUiSystem().GetPointerY());
}

#include "pages/screenshot/screenshot.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "gui/controls/list_box.h"
#include "gui/view/dirty_region_manager.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/storage/volume_files.h"
#include "pages/storage/volume_list.h"
#include "pages/theme/theme.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

struct [[gnu::packed]] SCREENSHOT_HEADER {
  char signature[2] = {'B', 'M'};
  uint32_t fileSize;
  uint32_t reserved = 0;
  uint32_t pixelOffset = sizeof(SCREENSHOT_HEADER);
  uint32_t infoSize = 40;
  int32_t width;
  int32_t height;
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 32;
  uint32_t compression = 0;
  uint32_t imageSize;
  uint32_t resolutionAndPalette[4] = {};
};
static_assert(sizeof(SCREENSHOT_HEADER) == 54);

enum class Row { Root, Dimmer, Band, Title, Rule, Drives, Outcome, Button };

// F12 works over any popup, also over a question that waits for its answer. So the picker reports
// on its own page, not in the message box, and leaves all as it found it.
struct DRIVE_PICKER {
  Buffer file;
  VOLUME_LIST drives;
  NodeRef page;
  NodeRef coveredPage;
  NodeRef coveredFocus;
  bool coveredPopupActive = false;
};

DRIVE_PICKER& Picker() { return RunState<DRIVE_PICKER>(); }

Buffer EncodeBmp(const SkBitmap& frame) {
  const uint32_t imageSize = frame.rowBytes() * frame.height();
  Buffer file = Buffer::Allocate(sizeof(SCREENSHOT_HEADER) + imageSize);
  const SCREENSHOT_HEADER header{.fileSize = static_cast<uint32_t>(file.size()),
                                 .width = frame.width(),
                                 .height = frame.height(),
                                 .imageSize = imageSize};
  if (!WriteAt(file.Span(), 0, header)) return {};
  ByteSpan rest = file.Span().subspan(sizeof(header));
  for (int32_t y = frame.height() - 1; y >= 0; --y) {
    rest = rest.subspan(CopyBytes(rest, BytesOfRange(std::span(frame.row(y), frame.width()))));
  }
  return file;
}

void CloseDrivePicker() {
  const DRIVE_PICKER closed = std::exchange(Picker(), {});
  FreeNodeTree(closed.page);
  gPopupActive = closed.coveredPopupActive;
  ShowPage(closed.coveredPage, closed.coveredFocus);
}

void ShowOutcome(StringId title, std::u16string text) {
  GUI_NODE* page = Picker().page;
  RemovePageRows(*page, {Row::Drives});
  SetNodeText(FindChildNode(page, Row::Title), title);
  SetNodeText(FindChildNode(page, Row::Outcome), std::move(text));
  SetNodeText(FindChildNode(page, Row::Button), StringId::Ok);
  ShowPage(page, FindChildNode(page, Row::Button));
}

void ShowFailure(StringId reason) { ShowOutcome(StringId::ScreenCaptureFailed, GetString(reason)); }

void SaveScreenshot(const WidgetValue& drive) {
  const DRIVE_PICKER& picker = Picker();
  if (drive.Number() >= picker.drives.size()) return;
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  const std::u16string name =
      FormatText(u"%s%02d%02d%02d%02d%02d%02d.BMP", picker.drives[drive.Number()].name,
                 now.Year % 100, now.Month, now.Day, now.Hour, now.Minute, now.Second);

  if (!picker.file) return ShowFailure(StringId::DriveOutOfResources);
  FilePtr file = CreateVolumeFile(name);
  if (!file) return ShowFailure(StringId::NtfsNotSupported);
  if (IsError(FillNewFile(std::move(file), picker.file.View())))
    return ShowFailure(StringId::DriveOutOfResources);
  ShowOutcome(StringId::ScreenCaptured,
              FormatText(u"%s %s", GetString(StringId::ImageSavedIn), name));
}

ValueData ListDrives() {
  OPTION_LIST names;
  for (const VOLUME& drive : Picker().drives) names.entries.push_back(drive.usbDisplayName);
  return names;
}

void IgnoreHotKeys(GUI_NODE&, WIDGET_EVENT& event) { event.handled = event.code == EventCode::Key; }

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root,
     {},
     WidgetKind::Popup,
     kFullScreen,
     {},
     {},
     {.onAbort = CloseDrivePicker, .onEvent = IgnoreHotKeys}},
    {Row::Dimmer, Row::Root, WidgetKind::Picture, kFullScreen, theme::kDimmer},
    {Row::Band, Row::Root, WidgetKind::Picture, {0, 229, 1024, 410}, theme::kBand},
    {Row::Title,
     Row::Root,
     WidgetKind::Label,
     {256, 243, 512},
     theme::kTitle,
     StringId::SelectUsbDrive},
    {Row::Rule, Row::Root, WidgetKind::Picture, {256, 274, 512, 1}, theme::kRuleFill},
    {Row::Outcome, Row::Root, WidgetKind::Label, {256, 290, 512}, theme::kBody},
    {Row::Drives,
     Row::Root,
     WidgetKind::ListBox,
     {256, 284, 512, 300},
     theme::kListBox,
     {},
     {.onValue = SaveScreenshot, .onAbort = CloseDrivePicker, .data = ListDrives}},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {638, 594, 130, 35},
     theme::kButton,
     StringId::Cancel,
     {.onActivate = CloseDrivePicker, .onAbort = CloseDrivePicker}},
};

}  // namespace

void CaptureScreen() {
  DRIVE_PICKER& picker = Picker();
  if (picker.page) return;
  RefreshVolumeList();
  picker.drives = GetUsbVolumes();
  picker.coveredPage = gCurrentPageNode;
  picker.coveredFocus = GetFocusedNode();
  picker.coveredPopupActive = std::exchange(gPopupActive, false);
  picker.page = BuildPage(kRows);
  if (picker.drives.empty()) return ShowFailure(StringId::PlugInUsbDrive);
  picker.file = EncodeBmp(GetDirtyRegionManager().GetFrame());
  ShowPage(picker.page, FindChildNode(picker.page, Row::Drives));
}

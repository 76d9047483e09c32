#include "pages/flash/file_browser.h"

#include <algorithm>
#include <optional>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "pages/flash/flash_style.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "platform/protocols/board_identity.h"

namespace {

using namespace FlashStyle;
using enum WidgetKind;

enum class Row { Decoration, Logo, Heading, Model, Version, Date, Keys };

constexpr size_t kMaxFolderLength = 349;
constexpr std::u16string_view kParentFolder = u"..";
constexpr int16_t kListInset = 4;

constexpr auto kBackground = theme::Picture(SkinImage::ToolBackground);
constexpr auto kLogo = theme::Picture(SkinImage::Logo);
constexpr auto kTitle = theme::Picture(SkinImage::ToolTitle);
constexpr auto kHelpIcon = theme::Picture(SkinImage::HelpMark);
constexpr auto kHelpCaption = theme::Line(15, theme::kMutedText);
constexpr auto kList =
    theme::Extend(theme::kListBox, {{Attribute::TextSize, theme::kSmallSize},
                                    {Attribute::DrawBorder, false},
                                    {Attribute::FillColour, theme::kPanel},
                                    {Attribute::FocusFillColour, theme::kPanel}});

constexpr GUI_PAGE_ROW kRows[] = {
    // A popup, for its ring of the arrows and Tab.
    {BrowserRow::Root, {}, Popup, kFullScreen, theme::kCanvasFill},
    {Row::Decoration, BrowserRow::Root, Picture, kFullScreen, kBackground},
    {Row::Logo, BrowserRow::Root, Picture, {40, 17, 67, 14}, kLogo},
    {Row::Decoration, BrowserRow::Root, Picture, {121, 15, 360, 19}, kTitle},
    {Row::Heading, BrowserRow::Root, Label, {40, 66, 944, 26}, theme::kTitle},

    {BrowserRow::RunningFirmware, BrowserRow::Root, Page, {40, 102, 944, 64}, theme::kPanelFill},
    {Row::Decoration, BrowserRow::RunningFirmware, Picture, {16, 11, 17, 17}, kChipIcon},
    {Row::Decoration,
     BrowserRow::RunningFirmware,
     Label,
     {42, 10, 300, 20},
     kCaption,
     StringId::BrowserFlash},
    {Row::Model, BrowserRow::RunningFirmware, Label, {42, 34, 320, 20}, kText},
    {Row::Version, BrowserRow::RunningFirmware, Label, {380, 34, 320, 20}, kText},
    {Row::Date, BrowserRow::RunningFirmware, Label, {720, 34, 210, 20}, kText},

    {BrowserRow::Path, BrowserRow::Root, Label, {40, 176, 944, 20}, kText},
    {Row::Decoration,
     BrowserRow::Root,
     Label,
     {40, 206, 248, 20},
     kCaption,
     StringId::BrowserDrive},
    {Row::Decoration,
     BrowserRow::Root,
     Label,
     {300, 206, 300, 20},
     kCaption,
     StringId::BrowserFolder},
    {BrowserRow::DrivePanel, BrowserRow::Root, Picture, {40, 230, 248, 348}, theme::kPanelFill},
    {BrowserRow::FolderPanel, BrowserRow::Root, Picture, {300, 230, 684, 348}, theme::kPanelFill},
    {BrowserRow::Drives, BrowserRow::Root, ListBox, {}, kList},
    {BrowserRow::Files, BrowserRow::Root, ListBox, {}, kList},

    {BrowserRow::Help, BrowserRow::Root, Page, {40, 590, 944, 105}, theme::kPanelFill},
    {Row::Decoration, BrowserRow::Help, Picture, {14, 10, 20, 20}, kHelpIcon},
    {Row::Decoration,
     BrowserRow::Help,
     Label,
     {42, 10, 300, 20},
     kHelpCaption,
     StringId::BrowserHelp},
    {Row::Keys, BrowserRow::Help, Label, {42, 36, 886, 60}, theme::kSmall},

    {BrowserRow::Exit,
     BrowserRow::Root,
     PushButton,
     {854, 714, 130, 35},
     theme::kButton,
     StringId::BrowserExit},
};

void PlaceList(GUI_NODE& panel, GUI_NODE& list, int16_t roomAbove, int16_t roomBelow) {
  panel.frame.height -= roomBelow;
  list.frame = panel.frame;
  list.frame.x += kListInset;
  list.frame.y += kListInset + roomAbove;
  list.frame.width -= 2 * kListInset;
  list.frame.height -= 2 * kListInset + roomAbove;
}

std::u16string FormatEntry(const DIRECTORY_ENTRY& entry) {
  const EFI_TIME& time = entry.time;
  const std::u16string stamp = FormatText(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day,
                                          time.Year, time.Hour, time.Minute);
  if (entry.isDirectory)
    return FormatText(u"%s          %s        %s", stamp, u"<DIR>", entry.name);
  return FormatText(u"%s     %10d        %s", stamp, static_cast<uint32_t>(entry.size), entry.name);
}

}  // namespace

CFileBrowser::CFileBrowser(FILE_BROWSER_OPTIONS options)
    : options_(std::move(options)), page_(BuildPage(kRows)) {
  if (!options_.showLogo) RemovePageRows(*page_, {Row::Logo});
  GetRow(Row::Heading)->stringId = options_.heading;
  GetRow(Row::Keys)->stringId = options_.keyHelp;
  GetRow(Row::Model)->text = FormatText(u"%s %a", GetString(StringId::FirmwareModel), kBoardName);
  GetRow(Row::Version)->text = FormatText(u"%s %a%a", GetString(StringId::FirmwareVersion),
                                          kFirmwareMajorVersion, kFirmwareMinorVersion);
  GetRow(Row::Date)->text =
      FormatText(u"%s%a", GetString(StringId::FirmwareDate), kFirmwareBuildDate);
  PlaceList(*GetRow(BrowserRow::DrivePanel), *GetRow(BrowserRow::Drives), options_.roomAboveDrives,
            options_.roomBelowLists);
  PlaceList(*GetRow(BrowserRow::FolderPanel), *GetRow(BrowserRow::Files), 0,
            options_.roomBelowLists);
  BindRows();

  ListDrives();
  folder_ = drives_.empty() ? u"fs0:\\" : drives_.front().name;
  ListFolder();
}

void CFileBrowser::ListDrives() {
  drives_.clear();
  driveNames_.entries.clear();
  for (const VOLUME& volume : gVolumeList) {
    if (options_.usbOnly && !volume.isUsb) continue;
    drives_.push_back(volume);
    driveNames_.entries.push_back(options_.usbOnly ? volume.usbDisplayName : volume.displayName);
  }
}

// The list is freed when the user profiles are left, and stays empty until a drive is there, or
// while the volumes cannot be searched. The drives that it finds then are listed, and where none
// was listed before, the first one is opened.
void CFileBrowser::RestoreVolumeList() {
  if (!gVolumeList.empty() || IsError(RefreshVolumeList())) return;
  const bool hadDrives = !drives_.empty();
  ListDrives();
  if (!hadDrives && !drives_.empty()) {
    drive_ = 0;
    folder_ = drives_.front().name;
  }
  GetRow(BrowserRow::Drives)->RaiseRefresh(RefreshLevel::Rebuild);
}

CFileBrowser::~CFileBrowser() { FreeNodeTree(page_); }

void CFileBrowser::BindRows() {
  page_->behaviour = {.onAbort = options_.onLeave,
                      .onEvent = [this](GUI_NODE&, WIDGET_EVENT& event) {
                        if (event.code != EventCode::Key) return;
                        event.handled = true;
                        if (options_.onKey) options_.onKey();
                      }};
  GetRow(BrowserRow::Exit)->behaviour = {.onActivate = options_.onLeave};
  GetRow(BrowserRow::Drives)->behaviour = {
      .onValue = [this](const WidgetValue& index) { SelectDrive(index.Number()); },
      .onAbort = options_.onLeave,
      .value = [this] { return drive_; },
      .data = [this] { return driveNames_; }};
  GetRow(BrowserRow::Files)->behaviour = {
      .onValue = [this](const WidgetValue& index) { SelectEntry(index.Number()); },
      .onAbort = options_.onLeave,
      .value = [this] { return entry_; },
      .data = [this] { return FormatListing(); }};
}

OPTION_LIST CFileBrowser::FormatListing() const {
  OPTION_LIST lines;
  for (const DIRECTORY_ENTRY& entry : listing_) lines.entries.push_back(FormatEntry(entry));
  return lines;
}

void CFileBrowser::Show(BrowserRow focus) {
  if (focus == BrowserRow::Files && listing_.empty()) focus = BrowserRow::Drives;
  if (focus == BrowserRow::Drives && drives_.empty()) focus = BrowserRow::Exit;
  gFormPageNode = page_;
  gFormFocusControl = GetRow(focus);
  ReturnToFormPage();
}

bool CFileBrowser::ListFolder() {
  RestoreVolumeList();
  std::optional<DIRECTORY_LISTING> listing =
      ListDirectoryByExtension(folder_, options_.extension, options_.otherExtension);
  const bool read = listing.has_value();
  listing_ = std::move(listing).value_or(DIRECTORY_LISTING());
  entry_ = 0;
  ShowFileName({});
  GUI_NODE* files = GetRow(BrowserRow::Files);
  files->RaiseRefresh(RefreshLevel::Rebuild);
  if (files->Widget()) Show();
  return read;
}

void CFileBrowser::ReportUnreadable() {
  DropMissingDrives();
  if (options_.onUnreadable) options_.onUnreadable();
}

// The volumes are named by their place in the list, so the names of those behind a lost drive
// change with it.
void CFileBrowser::DropMissingDrives() {
  const std::optional<VOLUME> shown =
      drive_ < drives_.size() ? std::optional(drives_[drive_]) : std::nullopt;
  const std::u16string withinDrive =
      folder_.substr(std::min(folder_.find(u'\\') + 1, folder_.size()));
  const VOLUME_LIST known = drives_;
  RefreshVolumeList();
  ListDrives();
  const VOLUME* kept = shown ? FindSameVolume(*shown, drives_, known) : nullptr;
  const bool stillThere = kept != nullptr;
  drive_ = stillThere ? kept - drives_.data() : 0;
  if (stillThere) {
    folder_ = kept->name + withinDrive;
  } else {
    folder_ = drives_.empty() ? u"fs0:\\" : drives_.front().name;
  }
  const size_t entry = entry_;
  GetRow(BrowserRow::Drives)->RaiseRefresh(RefreshLevel::Rebuild);
  ListFolder();
  if (stillThere && entry < listing_.size()) entry_ = entry;
  Show(stillThere ? BrowserRow::Files : BrowserRow::Drives);
}

void CFileBrowser::ShowFileName(std::u16string_view name) {
  SetNodeText(GetRow(BrowserRow::Path), GetString(StringId::FilePath).append(folder_).append(name));
}

void CFileBrowser::SelectDrive(size_t index) {
  if (index >= drives_.size()) return;
  drive_ = index;
  folder_ = drives_[index].name;
  if (!ListFolder()) ReportUnreadable();
}

void CFileBrowser::SelectEntry(size_t index) {
  if (index >= listing_.size()) return;
  const std::u16string name = listing_[index].name;
  if (!listing_[index].isDirectory) {
    RestoreVolumeList();
    entry_ = index;
    gFormFocusControl = GetRow(BrowserRow::Files);
    return options_.onFileChosen(folder_ + name);
  }
  if (name == kParentFolder) {
    const size_t separator = folder_.rfind(u'\\', folder_.size() - 2);
    if (separator != std::u16string::npos) folder_.resize(separator + 1);
  } else if (folder_.size() + name.size() + 1 <= kMaxFolderLength) {
    folder_ += name + u'\\';
  }
  if (!ListFolder()) ReportUnreadable();
}

#include "pages/front/front_page.h"

#include <algorithm>

#include "pages/front/boot_option_items.h"
#include "pages/front/boot_pages.h"
#include "pages/front/reorder_strip.h"
#include "pages/model/page_display.h"
#include "pages/startup/screen_handover.h"
#include "pages/startup/setup_entry.h"
#include "pages/theme/theme.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_launch.h"

NodeRef gFrontPageRoot;

namespace {

constexpr EFI_GUID ZELT_FRONT_PAGE_LAYOUT_VARIABLE_GUID =
    "4DB88A62-6721-47A0-9082-280B00323594"_guid;
constexpr char16_t kLayoutVariable[] = u"FPLayoutOrder";

void OnFrontPageExit() { GetUiSystem().SetMainExit(); }

void OnFrontPageShell() {
  {
    const ScreenHandover handover;
    if (IsError(LaunchFvFile(SHELL_APPLICATION_FILE_GUID))) LaunchFileFromFileSystems(u"shell.efi");
  }
  ReturnToFormPage();
}

constexpr struct {
  StringId caption;
  SkinImage images;
  void (*onActivate)();
} kButtons[] = {
    {StringId::EnterSetup, SkinImage::TileSetup, EnterSetup},
    {StringId::ContinueBooting, SkinImage::TileBoot, OnFrontPageExit},
    {StringId::UefiShell, SkinImage::TileShell, OnFrontPageShell},
    {StringId::BootPriority, SkinImage::TilePriority, OpenBootPriorityPage},
    {StringId::BootDevices, SkinImage::TileDevices, ShowBootDevicePage},
};

// The variable names the buttons by these numbers.
using ButtonOrder = std::array<uint16_t, std::size(kButtons)>;
constexpr ButtonOrder kDefaultOrder = {5, 6, 7, 8, 9};

ButtonOrder gFrontPageOrder = kDefaultOrder;

enum class Row { Root, Backdrop, Buttons, Footer, Title, Button };

constexpr int32_t kTileWidth = 168;
constexpr int32_t kTileHeight = 180;

// The card fills only the top of its button, which puts the caption below the icon. A caption
// too long for the card takes a second line.
constexpr int32_t kCardWidth = 160;
constexpr int32_t kCaptionX = 14;
constexpr GUI_ATTRIBUTE kTileStyle[] = {
    {Attribute::TextSize, 16},
    {Attribute::TextX, kCaptionX},
    {Attribute::AutoSize, false},
    {Attribute::TextPaddingRight, kTileWidth - kCardWidth + kCaptionX},
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::TextColour, kColorWhite},
};
constexpr auto kFooterStyle = theme::Paragraph(14, kDarkGrey);
constexpr auto kStartStyle = theme::Paragraph(50, kColorWhite);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Page, kFullScreen, {}, {}, {.onEvent = MoveStripItemByKey}},
    {Row::Backdrop, Row::Root, WidgetKind::Picture, kFullScreen},
    {Row::Buttons, Row::Root, WidgetKind::HorizontalScroll, {90, 105, 844, 508}},
    {Row::Footer,
     Row::Root,
     WidgetKind::Label,
     {90, 705, 844},
     kFooterStyle,
     StringId::FrontPageNotice},
    {Row::Title, Row::Root, WidgetKind::Label, {90, 50, 400}, kStartStyle, StringId::Start},
};

constexpr GUI_LAYOUT_ATTRIBUTE kLayout[] = {
    {Row::Backdrop, Attribute::Image, SkinImage::FrontBackdrop},
    {Row::Buttons, Attribute::Orientation, Orientation::Horizontal},
    {Row::Buttons, Attribute::ExtraCrossSize, 100},
};

// The operating system can write the variable.
ButtonOrder ReadButtonOrder() {
  const Buffer stored = ReadVariable(kLayoutVariable, ZELT_FRONT_PAGE_LAYOUT_VARIABLE_GUID);
  ButtonOrder order{};
  CopyBytes(WritableBytesOf(order), stored.View());
  const bool sound =
      stored.size() == sizeof(order) && std::ranges::is_permutation(order, kDefaultOrder);
  return sound ? order : kDefaultOrder;
}

void AppendButton(GUI_NODE& strip, uint16_t number) {
  const auto& [caption, images, onActivate] = kButtons[number - kDefaultOrder.front()];
  SetButtonImages(AppendChildNode(strip, {Row::Button,
                                          {},
                                          WidgetKind::PushButton,
                                          {0, 40, kTileWidth, kTileHeight},
                                          kTileStyle,
                                          caption,
                                          {.onActivate = onActivate}}),
                  images);
}

}  // namespace

void BuildFrontPage() {
  gFrontPageRoot = BuildPage(kRows, kLayout);
  gFrontPageRoot->overlay = true;
  gFrontPageOrder = ReadButtonOrder();
  GUI_NODE& strip = *FindChildNode(gFrontPageRoot, Row::Buttons);
  FillReorderStrip(
      strip, IdList(gFrontPageOrder.begin(), gFrontPageOrder.end()),
      [&strip](uint16_t number) { AppendButton(strip, number); },
      [](const IdList& order) {
        CopyBytes(WritableBytesOf(gFrontPageOrder), BytesOfRange(order));
      });
}

void ReturnToFrontPage() {
  gFormPageNode = gFormFocusControl = gFrontPageRoot;
  ShowPage(gFrontPageRoot);
}

void SaveFrontPageLayout() {
  if (!gFrontPageRoot) return;
  WriteVariable(kLayoutVariable, ZELT_FRONT_PAGE_LAYOUT_VARIABLE_GUID, kStoredRuntimeVariable,
                BytesOf(gFrontPageOrder));
}

#include "pages/flash/flash_page.h"

#include "engine/base/hii_strings.h"
#include "pages/flash/flash_messages.h"
#include "pages/flash/flash_style.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"

namespace {

using namespace FlashStyle;
using enum WidgetKind;

enum class Row { Decoration, File, Model, Version, Date, Processing, Progress, Internet };

constexpr int16_t kInternetRoom = 42;
constexpr int16_t kStorageLabelRoom = 30;
constexpr int16_t kFileRoom = 80;

constexpr auto kStorageIcon = theme::Picture(SkinImage::Storage);
constexpr auto kInternetButton = theme::IconButton(SkinImage::Internet, SkinImage::InternetHot);
constexpr auto kProgressBar = theme::Fill(theme::kField);

constexpr GUI_PAGE_ROW kFileRows[] = {
    {Row::File, {}, Page, {40, 510, 944, 68}, theme::kPanelFill},
    {Row::Decoration, Row::File, Picture, {16, 11, 17, 17}, kChipIcon},
    {Row::Decoration, Row::File, Label, {42, 10, 300, 20}, kCaption, StringId::ChosenFile},
    {Row::Model, Row::File, Label, {42, 36, 320, 20}, kText},
    {Row::Version, Row::File, Label, {380, 36, 320, 20}, kText},
    {Row::Date, Row::File, Label, {720, 36, 210, 20}, kText},
};

constexpr GUI_PAGE_ROW kProcessingRows[] = {
    {Row::Processing, {}, Page, {40, 590, 944, 105}, theme::kPanelFill},
    {Row::Decoration, Row::Processing, Label, {42, 22, 860, 22}, kText, StringId::FlashProcessing},
    {Row::Progress, Row::Processing, ProgressBar, {42, 54, 860, 20}, kProgressBar},
};

void AppendDriveHeading(GUI_NODE& page, void (*onInternet)()) {
  const int16_t y = onInternet ? 238 + kInternetRoom : 238;
  const int16_t iconY = y + 1;
  AppendChildNode(page, {Row::Decoration, {}, Picture, {52, iconY, 18, 18}, kStorageIcon});
  AppendChildNode(
      page, {Row::Decoration, {}, Label, {73, y, 200, 20}, kCaption, StringId::StorageDevices});
  if (!onInternet) return;
  AppendChildNode(page, {Row::Decoration, {}, Picture, {52, 271, 224, 1}, theme::kRuleFill});
  AppendChildNode(page, {Row::Internet,
                         {},
                         PushButton,
                         {50, 236, 226, 30},
                         kInternetButton,
                         StringId::InternetOffline,
                         {.onActivate = onInternet}});
}

}  // namespace

CFlashPage& GetFlashPage() { return RunState<CFlashPage>(); }

void CFlashPage::Build(const FLASH_PAGE_OPTIONS& options) {
  browser_.emplace(FILE_BROWSER_OPTIONS{
      .heading = StringId::BriskFlashHeading,
      .keyHelp = StringId::BriskFlashKeys,
      .extension = u".CAP",
      .otherExtension = u".cap",
      .showLogo = options.showLogo,
      .roomAboveDrives =
          static_cast<int16_t>(kStorageLabelRoom + (options.onInternet ? kInternetRoom : 0)),
      .roomBelowLists = kFileRoom,
      .onFileChosen = options.onFileChosen,
      .onLeave = options.onLeave,
      .onUnreadable = [] { ShowNotice(StringId::BriskFlashTitle, StringId::ReadingFailed); }});
  GUI_NODE& page = *browser_->GetPage();
  AppendDriveHeading(page, options.onInternet);
  AppendRows(page, kFileRows);
  SetNodeShown(&AppendRows(page, kProcessingRows), false);
}

void CFlashPage::ShowNewFirmwareInfo(const NEW_FIRMWARE& firmware) {
  SetNodeText(browser_->GetRow(Row::Model), GetString(StringId::FirmwareModel) + firmware.model);
  SetNodeText(browser_->GetRow(Row::Version),
              GetString(StringId::FirmwareVersion) + firmware.version);
  SetNodeText(browser_->GetRow(Row::Date), GetString(StringId::FirmwareDate) + firmware.date);
}

void CFlashPage::SetInternetOnline(bool online) {
  SetNodeText(browser_->GetRow(Row::Internet),
              online ? StringId::InternetOnline : StringId::InternetOffline);
}

void CFlashPage::ShowFlashProcessing(bool processing) {
  SetNodeShown(browser_->GetRow(BrowserRow::Help), !processing);
  SetNodeShown(browser_->GetRow(Row::Processing), processing);
  RefreshNode(browser_->GetPage());
  SetNodeState(browser_->GetRow(BrowserRow::Exit),
               processing ? WidgetState::Disabled : WidgetState::Normal);
  ShowProgress({});
}

void CFlashPage::ShowProgress(FRACTION done) { SetNodeText(browser_->GetRow(Row::Progress), done); }

#include "pages/internet_update/internet_update.h"

#include "engine/base/hii_strings.h"
#include "gui/core/ui_system.h"
#include "pages/flash/firmware_update.h"
#include "pages/flash/flash_page.h"
#include "pages/flash/update_dialog.h"
#include "pages/internet_update/connection_dialogs.h"
#include "pages/internet_update/download_progress.h"
#include "pages/internet_update/network_stack.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/theme/theme.h"

namespace {

using enum WidgetKind;

enum class Row { Decoration, FileName, Downloading, Ok };

void ShowResultDialog(StringId title, StringId text) {
  GUI_NODE& dialog = BuildUpdateDialog(title, text);
  ShowPage(&dialog, &AppendChildNode(dialog, {Row::Ok,
                                              {},
                                              PushButton,
                                              kDialogRightButton,
                                              theme::kButton,
                                              StringId::UpdateOk,
                                              {.onActivate = CloseUpdateDialog}}));
}

void ShowConnectionResult(ConnectionResult result) {
  GetFlashPage().SetInternetOnline(GetUpdateConnection().IsConnected());
  switch (result) {
    case ConnectionResult::NoIndex:
    case ConnectionResult::DownloadFailed:
      return ShowResultDialog(StringId::UpdateFileNotFound, StringId::ServerConnectionFailed);
    case ConnectionResult::UpToDate:
      return ShowResultDialog(StringId::UpToDateTitle, StringId::UpToDate);
    default: return ShowResultDialog(StringId::ConnectionFailed, StringId::CheckNetwork);
  }
}

ConnectionResult DownloadWithProgress(ByteView& image) {
  CUpdateConnection& connection = GetUpdateConnection();
  const CDownloadProgress progress(connection, GetString(StringId::DownloadTitle),
                                   GetString(StringId::DownloadingFile));
  return connection.Download(image);
}

void DownloadAndFlash() {
  SetNodeText(FindChildNode(gCurrentPageNode, Row::Downloading), StringId::DownloadingWait);
  GetUiSystem().RunSinglePass();
  CloseUpdateDialog();

  ByteView image;
  const ConnectionResult result = DownloadWithProgress(image);
  if (result != ConnectionResult::Success) return ShowConnectionResult(result);
  OfferFirmwareUpdate(image, UpdateSource::Internet);
}

constexpr auto kDownloadIcon = theme::Picture(SkinImage::Download);
constexpr auto kFileName = theme::Line(20, theme::kText);
constexpr SkColor kNoticeYellow = 0xFFFFF100;
constexpr auto kWaitNotice = theme::Line(theme::kSmallSize, kNoticeYellow);

constexpr GUI_PAGE_ROW kOfferRows[] = {
    {Row::Decoration, {}, Picture, {272, 350, 48, 48}, kDownloadIcon},
    {Row::FileName, {}, Label, {340, 348, 412, 30}, kFileName},
    {Row::Decoration, {}, Label, {340, 392, 412, 64}, theme::kBody, StringId::DownloadQuestion},
    {Row::Downloading, {}, Label, {340, 470, 412, 22}, kWaitNotice},
    {Row::Ok,
     {},
     PushButton,
     kDialogLeftButton,
     theme::kButton,
     StringId::UpdateOk,
     {.onActivate = DownloadAndFlash}},
    {Row::Decoration,
     {},
     PushButton,
     kDialogRightButton,
     theme::kButton,
     StringId::Cancel,
     {.onActivate = CloseUpdateDialog}},
};

void OfferNewestFirmware() {
  CUpdateConnection& connection = GetUpdateConnection();
  const ConnectionResult result = connection.FetchUpdateIndex();
  if (result != ConnectionResult::Success) return ShowConnectionResult(result);

  GetFlashPage().SetInternetOnline(true);
  GUI_NODE& dialog = BuildUpdateDialog(StringId::DownloadNote, StringId::LatestBiosFile);
  AppendRows(dialog, kOfferRows);
  FindChildNode(&dialog, Row::FileName)->text = connection.GetOfferedName();
  ShowPage(&dialog, FindChildNode(&dialog, Row::Ok));
}

void ConnectAndOffer(const CONNECTION_SETTINGS& settings) {
  const ConnectionResult result = GetUpdateConnection().ConnectNetwork(settings);
  if (result != ConnectionResult::Success) return ShowConnectionResult(result);
  OfferNewestFirmware();
}

}  // namespace

void OpenInternetUpdatePage() {
  CloseUpdateDialog();
  if (!EnableNetworkStack()) return;
  if (GetUpdateConnection().IsConnected()) return OfferNewestFirmware();
  AskForConnection(ConnectAndOffer);
}

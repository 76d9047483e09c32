// Brisk Flash's page: the browser, with the chosen file's identity and the progress of the write.
#pragma once

#include <optional>

#include "pages/flash/file_browser.h"
#include "pages/model/page_table.h"

struct NEW_FIRMWARE {
  std::u16string model;
  std::u16string version;
  std::u16string date;
};

struct FLASH_PAGE_OPTIONS {
  bool showLogo;
  void (*onFileChosen)(const std::u16string& path);
  void (*onLeave)();
  void (*onInternet)();  // null when there is no internet update
};

class CFlashPage {
 public:
  // In place of any earlier one.
  void Build(const FLASH_PAGE_OPTIONS& options);
  CFileBrowser& Browser() { return *browser_; }

  void ShowNewFirmwareInfo(const NEW_FIRMWARE& firmware);
  void SetInternetOnline(bool online);

  // The status line and the progress bar take the place of the help.
  void ShowFlashProcessing(bool processing);
  void ShowProgress(FRACTION done);

 private:
  std::optional<CFileBrowser> browser_;
};

CFlashPage& GetFlashPage();

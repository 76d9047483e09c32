#include "pages/flash/brisk_flash.h"

#include "engine/model/setup_run.h"
#include "gui/core/ui_system.h"
#include "pages/extension/edited_variables.h"
#include "pages/flash/firmware_update.h"
#include "pages/flash/flash_messages.h"
#include "pages/flash/flash_page.h"
#include "pages/flash/update_dialog.h"
#include "pages/internet_update/internet_update.h"
#include "pages/internet_update/update_connection.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/storage/volume_list.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/hob.h"
#include "post/passwords/stored_passwords.h"
#include "post/ports.h"

namespace {

constexpr char16_t kRequestVariable[] = u"EnterBriskUpdate";

// Where Brisk Flash was entered from; nowhere in the flash boot modes.
struct RETURN_POINT {
  NodeRef page;
  NodeRef focus;
};

uint32_t GetBootMode() {
  const EFI_HOB_HANDOFF_INFO_TABLE* list = FindHobList();
  return list ? list->BootMode : BOOT_WITH_FULL_CONFIGURATION;
}

void ReturnToSetup() {
  const RETURN_POINT& origin = RunState<RETURN_POINT>();
  gFormPageNode = origin.page;
  gFormFocusControl = origin.focus;
  ReturnToFormPage();
  if (GetBootMode() == BOOT_IN_RECOVERY_MODE) ResetMachineCold();
  if (IsFlashBootMode()) GetUiSystem().SetMainExit();
}

void LeaveBriskFlash() {
  if (AskYesOrNo(StringId::BriskFlashTitle, StringId::LeaveBriskFlash)) ReturnToSetup();
}

// New firmware measures differently, and a TPM then keeps the disk's key to itself.
bool MayLockEncryptedDisks() {
  const ByteView edited = FindSetupVariable(kSetupVariableName, UVO_SETUP_VARIABLE_GUID);
  const Buffer stored = ReadVariable(kSetupVariableName, UVO_SETUP_VARIABLE_GUID);
  return edited.size() > SetupByte::kTpmAbsent && edited[SetupByte::kTpmAbsent] == 0 &&
         ReadAt<uint8_t>(stored.View(), SetupByte::kTpmPresent) == 1;
}

void SelectFlashFile(const std::u16string& path) {
  if (MayLockEncryptedDisks() && !AskYesOrNo(StringId::BitlockerTitle, StringId::BitlockerNotice)) {
    return;
  }
  if (!AskYesOrNo(StringId::BriskFlashTitle, StringId::ReadThisFile)) return;
  Buffer contents;
  {
    // Fails when its drive has gone since the folder was listed.
    const auto file = OpenVolumeFile(path, EFI_FILE_MODE_READ);
    if (file) contents = ReadWholeFile(*file);
  }
  if (!contents) return GetFlashPage().Browser().ReportUnreadable();
  OfferFirmwareUpdate(contents.View(), UpdateSource::Drive, path.substr(path.rfind(u'\\') + 1));
}

void OnUpdateByStorage() {
  CloseUpdateDialog();
  GetFlashPage().Browser().Show(BrowserRow::Drives);
}

constexpr DIALOG_CHOICE kUpdateMethods[] = {
    {StringId::UpdateByStorage, SkinImage::ByStorage, SkinImage::ByStorageHot,
     SkinImage::ByStorageChosen, OnUpdateByStorage},
    {StringId::UpdateByInternet, SkinImage::ByInternet, SkinImage::ByInternetHot,
     SkinImage::ByInternetChosen, OpenInternetUpdatePage},
};

void ShowUpdateMethods() {
  GUI_NODE& dialog = BuildUpdateDialog(StringId::BriskUpdateTitle, StringId::SelectUpdateMethod);
  ShowPage(&dialog, &AppendChoices(dialog, kUpdateMethods, kDialogRightButton));
}

// In the flash boot modes nothing has asked for the password yet.
bool CheckAdministrator() {
  SignalSetupEnter();
  if (gAccessLevel == AccessLevel::Administrator ||
      !(GetPasswordInstalledState() & kAdminPasswordInstalled)) {
    return true;
  }
  ShowNotice(StringId::BriskFlashTitle, StringId::AdministratorOnly);
  return false;
}

}  // namespace

bool IsFlashBootMode() {
  return GetBootMode() == BOOT_ON_FLASH_UPDATE || GetBootMode() == BOOT_IN_RECOVERY_MODE;
}

bool IsBriskFlashRequested() {
  return ReadVariableAs<uint8_t>(kRequestVariable, ZELT_BRISK_UPDATE_VARIABLE_GUID) == 1;
}

bool RequestBriskFlash(bool requested) {
  return !IsError(WriteVariable(kRequestVariable, ZELT_BRISK_UPDATE_VARIABLE_GUID, kStoredVariable,
                                BytesOf<uint8_t>(requested)));
}

void EnterBriskFlash() {
  // First, because a capsule that is written does not come back.
  RequestBriskFlash(false);
  RunState<RETURN_POINT>() = {gFormPageNode, gFormFocusControl};
  if (!CheckAdministrator()) return ReturnToSetup();

  RefreshVolumeList();
  const BOARD_ITEM_CONTROL switches = ReadBoardItemControl().value_or(BOARD_ITEM_CONTROL{});
  CFlashPage& page = GetFlashPage();
  page.Build({.showLogo = !switches.unbrandedFlash,
              .onFileChosen = SelectFlashFile,
              .onLeave = LeaveBriskFlash,
              .onInternet = switches.offerInternetUpdate ? OpenInternetUpdatePage : nullptr});
  page.SetInternetOnline(GetUpdateConnection().IsConnected());
  page.Browser().Show(BrowserRow::Drives);

  if (GetBootMode() == BOOT_ON_FLASH_UPDATE) FlashCapsuleFromHob();
  if (switches.offerInternetUpdate && !IsFlashBootMode()) ShowUpdateMethods();
}

#include "pages/flash/firmware_update.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "gui/core/ui_system.h"
#include "pages/flash/capsule.h"
#include "pages/flash/flash_messages.h"
#include "pages/flash/flash_page.h"
#include "platform/hw/hardware.h"
#include "platform/hw/io_ports.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/firmware_capsule.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"

namespace {

constexpr char16_t kInputLockPassword[] = ZELT_INPUT_LOCK_PASSWORD;
constexpr size_t kMaxDriverText = 255;
constexpr size_t kSettleMicroseconds = 500'000;
constexpr uint64_t kResetDelay = 5 * kTimerSecond;
constexpr uint8_t kResetFailedCode = 0x55;

// The flash driver's progress counter, and what it counts down from.
const uint32_t* gProgressCounter;
uint32_t gProgressTotal;

std::u16string ReadDriverText(const char* text) {
  size_t length = 0;
  while (text && length < kMaxDriverText && text[length] != '\0') ++length;
  return AsciiToWide({text, length});
}

void Repaint() { GetUiSystem().RunSinglePass(); }

// The first call locks the keyboard and the second gives it back. Keys typed so far are dropped.
void ToggleInputLock(bool verifyInput) {
  if (auto* console = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>()) {
    console->LockStdIn(console, kInputLockPassword);
  }
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, verifyInput);
}

void ReportFlashProgress() {
  const uint32_t done = gProgressTotal - *gProgressCounter;
  if (done > gProgressTotal) return;
  GetFlashPage().ShowProgress({done, gProgressTotal});
  Repaint();
}

// The flash driver that is in place, if it takes the file as a proper one for this board.
const FlashProtocol* ValidateFlashImage(const CFlashHandover& file) {
  const auto* flash = LocateProtocol<FlashProtocol>();
  if (!flash || file.empty()) return nullptr;
  *flash->info->mode = kFlashUpdateMode;
  return flash->Validate(
             file.data(), [] {}, kFlashUpdateFlags) == 0
             ? flash
             : nullptr;
}

EFI_STATUS FlashFirmwareImage(const CFlashHandover& file, std::u16string& errorText) {
  const auto* flash = LocateProtocol<FlashProtocol>();
  if (!flash) {
    errorText = GetString(StringId::UpdatingFailed);
    return EFI_NOT_FOUND;
  }
  ToggleInputLock(false);
  GetFlashPage().ShowFlashProcessing(true);
  Repaint();

  const FLASH_INFO_BLOCK& info = *flash->info;
  gProgressCounter = info.progress;
  gProgressTotal = *gProgressCounter;
  *info.mode = kFlashUpdateMode;
  if (flash->Write(file.data(), ReportFlashProgress, kFlashUpdateFlags) != 0) {
    errorText = ReadDriverText(info.errorText);
    // The flash is in an unknown state, and the user must be able to try again.
    ToggleInputLock(true);
    GetFlashPage().ShowFlashProcessing(false);
    return EFI_UNSUPPORTED;
  }
  gBS->Stall(kSettleMicroseconds);
  return EFI_SUCCESS;
}

void ResetSystemNotify(EFI_EVENT, void*) {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

[[noreturn]] void ReportSuccessAndReset() {
  EFI_EVENT timer = nullptr;
  CreateTimer(timer, ResetSystemNotify, nullptr, TimerRelative, kResetDelay, TPL_NOTIFY);
  ToggleInputLock(true);
  ShowNotice({}, StringId::UpdateSucceeded);
  ResetMachineCold();
}

bool ConfirmUpdate(const NEW_FIRMWARE& firmware, UpdateSource source) {
  std::u16string text =
      FormatText(u"%s\n  Model: %s\n  Ver. %s\n  Date: %s", GetString(StringId::BiosInformation),
                 firmware.model, firmware.version, firmware.date);
  if (source == UpdateSource::Internet)
    text = GetString(StringId::DownloadSucceeded) + u'\n' + text;
  return AskYesOrNo(StringId::ReallyUpdateBios, text);
}

}  // namespace

void OfferFirmwareUpdate(ByteView file, UpdateSource source, std::u16string_view fileName) {
  if (IsError(CheckCapsuleImage(file))) {
    return ShowNotice(StringId::BriskFlashTitle, StringId::NotUefiBios);
  }
  const CFlashHandover handover(file);
  const FlashProtocol* flash = ValidateFlashImage(handover);
  if (!flash) return ShowNotice(StringId::BriskFlashTitle, StringId::NotProperBios);

  const FLASH_INFO_BLOCK& info = *flash->info;
  const NEW_FIRMWARE firmware{ReadDriverText(info.model),
                              ReadDriverText(info.majorVersion) + ReadDriverText(info.minorVersion),
                              ReadDriverText(info.buildDate)};
  CFlashPage& page = GetFlashPage();
  page.ShowNewFirmwareInfo(firmware);
  if (!ConfirmUpdate(firmware, source)) return;
  page.Browser().Show();
  if (source == UpdateSource::Drive) page.Browser().ShowFileName(fileName);
  std::u16string errorText;
  if (!IsError(FlashFirmwareImage(handover, errorText))) ReportSuccessAndReset();
  ShowNotice(StringId::BiosUpdateFailed, errorText);
}

void FlashCapsuleFromHob() {
  const ByteView capsule = FindCapsuleInHob();
  std::u16string errorText;
  if (IsError(CheckCapsuleImage(capsule))) return ShowNotice({}, StringId::CapsuleUpdateFailed);
  const CFlashHandover handover(capsule);
  if (ValidateFlashImage(handover) && !IsError(FlashFirmwareImage(handover, errorText))) {
    ReportSuccessAndReset();
  }
  ShowNotice({}, StringId::CapsuleUpdateFailed);
}

void ResetMachineCold() {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) WritePort8(kPostCodePort, kResetFailedCode);
}

// Asking at POST for the passwords of locked drives.
#include <algorithm>
#include <array>
#include <span>

#include "engine/base/hii_strings.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/variables.h"
#include "post/console/console.h"
#include "post/drive_security/drive_security.h"
#include "post/flow/hot_keys.h"
#include "post/input/key_reader.h"
#include "post/logo/post_screen.h"
#include "post/passwords/password_prompt.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kUserTries = 3;
constexpr size_t kTotalTries = 5;
constexpr uint32_t kInvalidDrivePasswordCode = 0x03051004;

void* gArrivalRegistration = nullptr;
bool gHddFirstArrival = false;

// The user password first, then the master password with the tries that are left.
class HddUnlockPrompt {
 public:
  explicit HddUnlockPrompt(HDD_SECURITY_DRIVE& drive) : drive_(drive) {
    for (const StringId id : {StringId::EnterHddUserPassword, StringId::HddNeedsPowerCycle,
                              StringId::PressEscForMasterPassword, StringId::HddLocked}) {
      width_ = std::max(width_, MeasureText(GetConsoleString(id)));
    }
    width_ = std::min(width_, gScreenColumns - kBoxMargin);
  }

  void Run() {
    DrawBox();
    Outcome outcome = Ask(HddPasswordKind::User, kUserTries);
    if (outcome == Outcome::StillLocked && HasMasterPassword()) {
      ClearScreen();
      DrawBox();
      outcome = Ask(HddPasswordKind::Master, kTotalTries);
    }
    if (outcome == Outcome::Exhausted) {
      DrawBox();
      Tell(StringId::HddNeedsPowerCycle);
    } else if (outcome == Outcome::StillLocked) {
      ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidDrivePasswordCode);
      DrawBox();
      Tell(StringId::HddLocked);
    }
  }

 private:
  enum class Outcome { Unlocked, StillLocked, Exhausted };

  static constexpr size_t kBoxMargin = 8;

  void DrawBox() { field_ = DrawPasswordBox(static_cast<StringId>(drive_.displayNameId), width_); }

  void Tell(StringId message) const { ShowPasswordMessage(width_, message, field_, true); }

  void ShowLine(StringId text, size_t row) const {
    ShowPasswordMessage(width_, text, {field_.column, row}, false);
  }

  bool HasMasterPassword() const {
    uint32_t flags = 0;
    return !IsError(drive_.security->GetPasswordFlags(drive_.security, &flags)) &&
           (flags & HddPasswordFlags::kMasterInstalled) != 0;
  }

  bool AreAttemptsExhausted() const {
    uint16_t status = 0;
    return !IsError(drive_.security->GetStatus(drive_.security, &status)) &&
           (status & HddStatus::kAttemptsExhausted) != 0;
  }

  Outcome Ask(HddPasswordKind kind, size_t untilTries) {
    const bool user = kind == HddPasswordKind::User;
    while (tries_ < untilTries) {
      if (AreAttemptsExhausted()) return Outcome::Exhausted;
      ShowLine(user ? StringId::EnterHddUserPassword : StringId::EnterHddMasterPassword,
               field_.row - 1);
      if (user) ShowLine(StringId::PressEscForMasterPassword, field_.row + 1);

      const EFI_STATUS status = TryOnce(kind);
      if (!IsError(status)) return Outcome::Unlocked;
      if (status != EFI_ACCESS_DENIED) break;
      if (++tries_ < kTotalTries) Tell(StringId::InvalidPassword);
    }
    return Outcome::StillLocked;
  }

  EFI_STATUS TryOnce(HddPasswordKind kind) {
    std::array<char16_t, kHddPasswordLength + 1> typed{};
    EFI_STATUS status = ReadPassword(typed, field_);
    if (!IsError(status)) status = UnlockHddWithPassword(typed.data(), drive_, kind);
    WipeMemory(typed.data(), sizeof(typed));
    return status;
  }

  HDD_SECURITY_DRIVE& drive_;
  size_t width_ = kHddPasswordLength;
  TEXT_POSITION field_;
  size_t tries_ = 0;
};

bool NeedsPrompt(const HDD_SECURITY_DRIVE& drive) { return drive.locked && !drive.asked; }

void PromptForDrive(HDD_SECURITY_DRIVE& drive) {
  drive.asked = true;
  CheckHotKeysNow();
  ResetConsoleInput();
  SignalProtocolEvent(UVO_HDD_PASSWORD_PROMPT_START_EVENT_GUID);
  const ScreenRestorer postText;
  HddUnlockPrompt(drive).Run();
  SignalProtocolEvent(UVO_HDD_PASSWORD_PROMPT_END_EVENT_GUID);
  if (auto* console = gST->ConOut) {
    SelectTextMode();
    console->SetAttribute(console, EFI_WHITE);
    console->ClearScreen(console);
  }
}

void PromptLockedDrives() {
  SCREEN_CAPTURE screen = CaptureGraphicsScreen();
  for (size_t i = 0; i < gHddDriveCount; ++i) {
    if (NeedsPrompt(gHddDrives[i])) PromptForDrive(gHddDrives[i]);
  }
  RestoreScreenCapture(std::move(screen));
}

void ResetStatusVariable(uint16_t driveCount) {
  WriteVariable(IDE_SEC_DEV::kName, IDE_SEC_DEV::kGuid, kVolatileVariable,
                BytesOf(IDE_SEC_DEV{.driveCount = driveCount}));
}

// A failed search says nothing of what arrived: the caller then goes by the drives that it lists.
HANDLE_SEARCH TakeArrivedHandles() {
  HANDLE_SEARCH handles;
  for (EFI_HANDLE handle = nullptr;;) {
    size_t size = sizeof(handle);
    if (IsError(
            gBS->LocateHandle(ByRegisterNotify, nullptr, gArrivalRegistration, &size, &handle))) {
      break;
    }
    handles.push_back(handle);
  }
  // The registration knows nothing of the drives that were there before it.
  if (std::exchange(gHddFirstArrival, false)) {
    return LocateHandles(UVO_HDD_SECURITY_INIT_PROTOCOL_GUID);
  }
  handles.status = handles.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
  return handles;
}

void InstallMark(EFI_HANDLE handle, const EFI_GUID& mark) {
  gBS->InstallProtocolInterface(&handle, &mark, EFI_NATIVE_INTERFACE, nullptr);
}

void AnnounceEnd() {
  const EFI_GUID& mark = UVO_HDD_SECURITY_END_PROTOCOL_GUID;
  if (const auto marked = LocateHandles(mark); !marked.empty()) {
    gBS->ReinstallProtocolInterface(marked.front(), &mark, nullptr, nullptr);
  } else {
    InstallMark(nullptr, mark);
  }
}

void OnHddSecurityArrival(EFI_EVENT, void*) {
  if (gArrivalRegistration == nullptr) return;
  if (!ReadVariable(IDE_SEC_DEV::kName, IDE_SEC_DEV::kGuid)) ResetStatusVariable(0);
  const HANDLE_SEARCH arrived = TakeArrivedHandles();
  if (arrived.empty() && !arrived.Failed()) return;

  EnumerateHddSecurityDevices();
  if (std::none_of(gHddDrives, gHddDrives + gHddDriveCount, NeedsPrompt)) {
    ResetStatusVariable(gHddDriveCount);
  } else if (!gHddSecurityFrozen) {
    PromptLockedDrives();
    ResetStatusVariable(gHddDriveCount);
  }

  for (size_t i = 0; i < gHddDriveCount; ++i) {
    gBS->ConnectController(gHddDrives[i].handle, nullptr, nullptr, true);
  }
  for (const EFI_HANDLE handle : arrived) {
    InstallMark(handle, UVO_HDD_SECURITY_PROCESSED_PROTOCOL_GUID);
  }
  AnnounceEnd();
}

}  // namespace

bool RegisterHddPasswordNotify() {
  EFI_EVENT event = nullptr;
  if (gArrivalRegistration != nullptr ||
      IsError(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnHddSecurityArrival, nullptr,
                               &event))) {
    return false;
  }
  gBS->RegisterProtocolNotify(&UVO_HDD_SECURITY_INIT_PROTOCOL_GUID, event, &gArrivalRegistration);
  gHddFirstArrival = true;
  gBS->SignalEvent(event);
  return false;
}

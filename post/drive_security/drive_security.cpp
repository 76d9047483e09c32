#include "post/drive_security/drive_security.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/commit/message_boxes.h"
#include "engine/forms/question_fields.h"
#include "engine/ports.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_indices.h"
#include "platform/protocols/board_item_control.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variables.h"

uint16_t gSelectedHddIndex = 0;
bool gHddSecurityFrozen = false;

namespace {

// A password as the drive takes it.
class WirePassword {
 public:
  explicit WirePassword(std::u16string_view text) {
    std::ranges::transform(text.substr(0, std::min(kHddPasswordLength, text.find(u'\0'))),
                           bytes_.begin(),
                           [](char16_t c) { return static_cast<char>(ToUpperCase(c)); });
  }
  WirePassword(const WirePassword&) = delete;
  WirePassword& operator=(const WirePassword&) = delete;
  ~WirePassword() { WipeMemory(bytes_.data(), bytes_.size()); }

  const auto& Bytes() const { return bytes_; }
  bool IsEmpty() const { return bytes_[0] == 0; }

 private:
  std::array<char, kHddPasswordLength + 1> bytes_{};
};

HddPasswordKind GetPasswordKind(const CONTROL_INFO& control) {
  return GetQuestionOffset(control) == offsetof(IDE_SEC_DEV, userPassword)
             ? HddPasswordKind::User
             : HddPasswordKind::Master;
}

std::optional<IDE_SEC_DEV> ReadCachedStatus() {
  const Buffer cached = GetVariableCacheCopy(kDriveSecurityStatusVariable);
  if (!cached) return std::nullopt;
  IDE_SEC_DEV record{};
  CopyBytes(WritableBytesOf(record), cached.View());
  return record;
}

void ShowError(StringId text) { ShowNotice(GetString(StringId::Error), GetString(text)); }

}  // namespace

void GetHddSecurityStatus(IDE_SEC_DEV& record, uint16_t index) {
  gSelectedHddIndex = index;
  const HDD_SECURITY_DRIVE* drive = GetHddSecurityDrive(index);
  if (drive == nullptr) return;
  HddSecurityProtocol* security = drive->security;

  uint16_t status = 0;
  security->GetStatus(security, &status);
  record.supported = (status & HddStatus::kSupported) != 0;
  record.enabled = (status & HddStatus::kEnabled) != 0;
  record.locked = (status & HddStatus::kLocked) != 0;
  record.frozen = (status & HddStatus::kFrozen) != 0;

  uint32_t flags = 0;
  if (IsError(security->GetPasswordFlags(security, &flags))) return;
  record.masterInstalled = (flags & HddPasswordFlags::kMasterInstalled) != 0;
  record.userInstalled = (flags & HddPasswordFlags::kUserInstalled) != 0;
  record.settingClosed = record.locked || drive->unlockedAsMaster || !record.userInstalled;
  if (const auto board = ReadBoardItemControl(); board && board->showHddMasterPassword == 1) {
    record.boardShowsMaster = record.masterInstalled;
  }
}

uint16_t LoadHddSecurityStatus(uint16_t index) {
  if (auto record = ReadVariableAs<IDE_SEC_DEV>(IDE_SEC_DEV::kName, IDE_SEC_DEV::kGuid)) {
    GetHddSecurityStatus(*record, index);
    WriteVariable(IDE_SEC_DEV::kName, IDE_SEC_DEV::kGuid, kVolatileVariable, BytesOf(*record));
  }
  const HDD_SECURITY_DRIVE* drive = GetHddSecurityDrive(index);
  return drive != nullptr ? drive->displayNameId : 0;
}

void SelectHddSecurityDrive(uint16_t index) {
  auto record = ReadCachedStatus();
  if (!record) return;
  GetHddSecurityStatus(*record, index);
  SetVariableValue(kDriveSecurityStatusVariable, 0, sizeof(*record), &*record);
}

void RefreshHddSecurityStatus() {
  SelectHddSecurityDrive(gSelectedHddIndex);
  RefreshTextApplication();
}

EFI_STATUS UnlockHddWithPassword(std::u16string_view password, HDD_SECURITY_DRIVE& drive,
                                 HddPasswordKind kind) {
  const WirePassword wire(password);
  if (IsError(drive.security->Unlock(drive.security, kind, wire.Bytes().data()))) {
    return EFI_ACCESS_DENIED;
  }
  std::ranges::copy(wire.Bytes(), drive.password);
  drive.locked = false;
  if (kind == HddPasswordKind::Master) drive.unlockedAsMaster = true;
  return EFI_SUCCESS;
}

bool SetHddPasswordOnDrive(uint16_t index, std::u16string_view password, HddPasswordKind kind) {
  const HDD_SECURITY_DRIVE* drive = GetHddSecurityDrive(index);
  if (drive == nullptr) {
    ShowError(StringId::HddPasswordUnsupported);
    return false;
  }
  HddSecurityProtocol* security = drive->security;
  uint16_t status = 0;
  security->GetStatus(security, &status);  // Only the second reading counts.
  if (IsError(security->GetStatus(security, &status)) || (status & HddStatus::kLocked) != 0) {
    return false;
  }

  const WirePassword wire(password);
  return !IsError(wire.IsEmpty() ? security->DisablePassword(security, kind, drive->password)
                                 : security->SetPassword(security, kind, wire.Bytes().data(), 0));
}

EFI_STATUS CheckHddPassword(const CONTROL_INFO& control, std::u16string_view password,
                            bool verify) {
  HDD_SECURITY_DRIVE* drive = GetHddSecurityDrive(gSelectedHddIndex);
  const auto record = ReadCachedStatus();
  if (!record) return EFI_NOT_FOUND;
  const HddPasswordKind kind = GetPasswordKind(control);
  if (!record->enabled || (kind == HddPasswordKind::Master && !record->masterInstalled)) {
    return EFI_UNSUPPORTED;
  }
  if (!verify) return EFI_SUCCESS;
  const bool accepted = drive != nullptr && !IsError(UnlockHddWithPassword(password, *drive, kind));
  return accepted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS SetHddPassword(const CONTROL_INFO& control, std::u16string_view password) {
  if (control.variableIndex != kDriveSecurityStatusVariable) return EFI_UNSUPPORTED;
  if (SetHddPasswordOnDrive(gSelectedHddIndex, password, GetPasswordKind(control))) {
    return EFI_SUCCESS;
  }
  // A missing drive has had its own message.
  if (gSelectedHddIndex < gHddDriveCount) ShowError(StringId::HddPasswordRefused);
  return EFI_DEVICE_ERROR;
}

void FreezeHddSecurity() {
  for (HDD_SECURITY_DRIVE& drive : std::span(gHddDrives, gHddDriveCount)) {
    WipeMemory(drive.password, sizeof(drive.password));
  }
  if (gHddSecurityFrozen) return;
  const HANDLE_SEARCH handles = LocateHandles<HddSecurityProtocol>();
  for (const EFI_HANDLE handle : handles) {
    auto* security = HandleProtocol<HddSecurityProtocol>(handle);
    if (security != nullptr && !IsError(security->Freeze(security))) gHddSecurityFrozen = true;
  }
  // Without a search the drives that are known are still frozen, so that none is left open.
  if (!handles.Failed()) return;
  for (HDD_SECURITY_DRIVE& drive : std::span(gHddDrives, gHddDriveCount)) {
    if (!IsError(drive.security->Freeze(drive.security))) gHddSecurityFrozen = true;
  }
}

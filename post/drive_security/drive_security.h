// Drives with ATA security: their list, their passwords and the freeze before a boot.
#pragma once

#include <string_view>

#include "platform/protocols/drive_security.h"

struct CONTROL_INFO;

// A plain array, because the drives' interfaces hold the addresses of these two.
extern HDD_SECURITY_DRIVE* gHddDrives;
extern uint16_t gHddDriveCount;

extern uint16_t gSelectedHddIndex;
extern bool gHddSecurityFrozen;

// A POST password hook: from now on each locked drive is asked for as it arrives. Returns false.
bool RegisterHddPasswordNotify();

// Brings the list up to date and returns its length. Known drives keep their state.
uint16_t EnumerateHddSecurityDevices();
// Null past the end. Enumerates when there is no list yet.
HDD_SECURITY_DRIVE* GetHddSecurityDrive(size_t index);

// Selects a drive and fills in the flags of `record` for it.
void GetHddSecurityStatus(IDE_SEC_DEV& record, uint16_t index);
// The same on the stored variable. Returns the id of the drive's display name, 0 without a drive.
uint16_t LoadHddSecurityStatus(uint16_t index);
// The same on the cached variable: for drive `index`, or again for the selected drive.
void SelectHddSecurityDrive(uint16_t index);
void RefreshHddSecurityStatus();

// Passwords reach the drive upper-cased, as the low bytes of their first 32 characters.
// EFI_ACCESS_DENIED when the drive refuses.
EFI_STATUS UnlockHddWithPassword(std::u16string_view password, HDD_SECURITY_DRIVE& drive,
                                 HddPasswordKind kind);
// An empty password disables it, using the one that unlocked the drive.
bool SetHddPasswordOnDrive(uint16_t index, std::u16string_view password, HddPasswordKind kind);

// EFI_SUCCESS when the selected drive has the password that `control` stands for and, with
// `verify`, accepts `password` as it; else EFI_UNSUPPORTED, or EFI_NOT_FOUND without the variable.
EFI_STATUS CheckHddPassword(const CONTROL_INFO& control, std::u16string_view password, bool verify);

// EFI_UNSUPPORTED, and only that, means that this is no drive question and that the caller stores
// the password itself. A refusal by the drive is shown here and gives EFI_DEVICE_ERROR.
EFI_STATUS SetHddPassword(const CONTROL_INFO& control, std::u16string_view password);

// To be called before every boot: freezes each drive, and forgets the passwords kept for them.
void FreezeHddSecurity();

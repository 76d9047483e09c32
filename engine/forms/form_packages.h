// Other drivers' forms in the HII database, and the drivers behind them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/model/records.h"

std::vector<EFI_HII_HANDLE> ListHiiHandles();

// A checked copy of the handle's first forms package. Nothing when there is none or it is
// malformed.
std::optional<FORMSET_INFO> ExportFormPackage(EFI_HII_HANDLE hiiHandle);

// The same from the bytes of one package, header included.
std::optional<FORMSET_INFO> ReadFormPackage(EFI_HII_HANDLE hiiHandle, ByteView package);

// The form sets that setup is to show: those given to SendForm, else all.
std::vector<FORMSET_INFO> EnumerateFormSetHandles();

// Null or empty when the package list has no driver, or the driver lacks the protocol.
EFI_HANDLE GetDriverHandle(EFI_HII_HANDLE hiiHandle);
EFI_HII_CONFIG_ACCESS_PROTOCOL* GetConfigAccess(EFI_HII_HANDLE hiiHandle);
ByteView GetDriverDevicePath(EFI_HII_HANDLE hiiHandle);

// The firmware's standard text form of a path; empty when it has none.
std::u16string DevicePathToText(ByteView path);

// The HII handles of the form sets whose driver has this device path.
std::vector<EFI_HII_HANDLE> FindFormSetsByDevicePath(std::u16string_view pathText);

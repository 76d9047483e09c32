#include "driver/entry.h"

#include "driver/startup.h"
#include "platform/gfx/typeface.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/services.h"

namespace {

// The heap is older than this: the image's start-up code needs it for the static constructors.
void InitDriverLibrary(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  BindFirmwareServices(imageHandle, systemTable);
  FindHobList();
}

void ReleaseDriverLibrary() { SkFontHost::Release(); }

}  // namespace

EFI_STATUS SetupDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  InitDriverLibrary(imageHandle, systemTable);
  const EFI_STATUS status = StartSetupDriver(imageHandle);
  if (IsError(status)) ReleaseDriverLibrary();
  return status;
}

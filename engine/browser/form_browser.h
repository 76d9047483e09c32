// The platform's forms browser, as other drivers see it.
#pragma once

#include <optional>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/hii.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser;

// While SendForm runs: the only handles that setup shows, and the form set to open. Else empty.
extern std::vector<EFI_HII_HANDLE> gSendFormHandles;
extern std::optional<EFI_GUID> gSendFormFormSetGuid;

// Uninstalls the first browser in the system.
void RemoveOtherFormBrowsers();

// The client's side: writes a whole varstore into the working copy of whichever browser is
// installed. Only from inside a driver callback.
EFI_STATUS SetBrowserVariable(ByteView block, const EFI_GUID* guid, const char16_t* name);

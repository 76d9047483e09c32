// Submitting or discarding one page and the submenus below it, at a driver's request.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// Both go on after a failure, and return the first. Another driver's varstore is submitted only
// with a change, and a change that cannot be read back and merged fails with EFI_NOT_FOUND.
EFI_STATUS SubmitPageValues(size_t pageId);
EFI_STATUS DiscardPageValues(size_t pageId);

// A submenu is visited once until this is called, which ends every action request.
void ClearVisitedPages();

// Turns one driver's forms into pages.
#pragma once

#include <vector>

#include "engine/model/records.h"

struct PARSED_FORM_SET {
  // EFI_ABORTED when it is not to be counted as found: without pages for a class that setup does
  // not show, and with them for the driver-health form set outside SendForm.
  EFI_STATUS status = EFI_SUCCESS;
  std::vector<PAGE_INFO> pages;
};

// Whether the setup data describes the form set: one of the board's own, known at build time.
bool HasBuiltinPage(const EFI_GUID& formSet);

// The pages are numbered as if they were appended to the page list, which is up to the caller.
// The variables and the form set id that they need are added to the model.
PARSED_FORM_SET ParseFormSet(const FORMSET_INFO& formSet);

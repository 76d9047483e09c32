// Reusing the pages that were compiled with the firmware, for the form sets that have not changed.
#pragma once

#include "engine/model/setup_section.h"

// The entry of gFormSetInfo that holds a built-in page's form, or null.
FORMSET_INFO* FindFormSetOfPage(const PAGE_INFO& page);

// Whether the package's length differs from the one at build time.
bool HasFormSetChanged(const FORMSET_INFO& formSet);

// A copy of the page whose controls refer to the form set's handle and opcodes.
PAGE_INFO BindBuiltinPage(const BUILTIN_PAGE& builtin, const FORMSET_INFO& formSet);

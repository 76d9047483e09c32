// Builds the live model from the built-in pages and the forms in the HII database.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

// Keeps the built-in pages of every form set that is present and unchanged, parses all others,
// and starts to watch for package changes. Frees the previous build.
EFI_STATUS BuildSetupPages();

// Back to the built-in model. Every pointer to a page or control is stale afterwards.
void FreeParsedSetupData();

bool IsSetupModelBuilt();

// Makes newly parsed pages and variables reachable: sizes the caches, renews the lookups and
// resolves the references between form sets.
void MergeSetupLists();

// The number of form sets found at run time, which the forms read as `DynamicPageCount`.
extern uint64_t gDynamicPageCount;
void PublishDynamicPageCount();

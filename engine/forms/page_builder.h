// Builds the live model from the built-in pages and the forms in the HII database.
#pragma once

#include <cstdint>

#include "engine/model/records.h"

// Keeps the built-in pages of every form set that is present and unchanged, parses all others,
// and starts to watch for package changes. Frees the previous build.
EFI_STATUS BuildSetupPages();

// Back to the built-in model. Every pointer to a page or control is stale afterwards.
void FreeParsedSetupData();

bool IsSetupModelBuilt();

// Parses a form set and puts its pages in the list: each in the place of the withdrawn page of its
// form when that has as many controls, else at the end. Returns the status of the parse.
EFI_STATUS AddFormSetPages(FORMSET_INFO& formSet);

// Makes newly parsed pages and variables reachable: sizes the caches, renews the lookups and
// resolves the references between form sets.
void MergeSetupLists();

// The number of form sets found at run time, which the forms read as `DynamicPageCount`.
extern uint64_t gDynamicPageCount;
void PublishDynamicPageCount();

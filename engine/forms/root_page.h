// The root page, whose entries lead to the form sets and to the board's main forms.
#pragma once

#include "engine/model/records.h"

// Makes the built-in root page the only page of the list, with the entries of the form sets in
// gFormSetInfo bound.
void StartRootPage();

// Built-in page i has become page `newIds[i]`.
void RenumberRootEntries(std::span<const uint16_t> newIds);

// Adds an entry for a built-in page when it is one of the board's main forms.
void AddMainFormRootEntry(const PAGE_INFO& page);

// Adds the entry of a parsed form set, or points the one that it has at this page.
void AddFormSetRootEntry(const PAGE_INFO& firstPage);

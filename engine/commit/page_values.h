// Writing the questions' values into what their stores hold now: for one page and the submenus
// below it at a driver's request, and for every live page when all changes are saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Where a question keeps its value in its variable.
struct VALUE_PLACE {
  size_t offset;
  size_t width;
};

// By variable index. The language and the orders have none: their cached bytes are not what their
// stores hold.
using ValuePlaces = std::vector<std::vector<VALUE_PLACE>>;

// The questions of every live page.
ValuePlaces CollectLiveValues();

// Reads the variable's store again, copies into it, whole, those places whose questions were edited
// (where places overlap, a differing byte is taken for one whose question was set, else for the
// narrowest place over it), and writes it back. Nothing is read or sent when no place changed. A
// changed varstore of another driver that cannot be read fails with EFI_NOT_FOUND. Another driver's
// UEFI variable that does not exist yet, or is shorter than its form set declares and has a change
// past its end, is made up to the declared size. EFI_BAD_BUFFER_SIZE when a place does not lie
// inside the store, or past the declared size of another driver's, whose other places are written
// all the same. After a write, this copy of another driver's store and those that the driver's
// other form sets hold are read again, and each keeps only its own edits that are still to be sent
// on top of what the driver holds.
EFI_STATUS WriteChangedValues(uint32_t index, const std::vector<VALUE_PLACE>& places);

// Both go on after a failure, and return the first. Another driver's varstore is submitted only
// with a change, and a change that cannot be read back and merged fails with EFI_NOT_FOUND. A
// discard takes each question back to what setup shows of its store as on entry, the defaults past
// the end of the store among them, and no later save sends what it took back; EFI_BAD_BUFFER_SIZE
// when a question reaches past that.
EFI_STATUS SubmitPageValues(size_t pageId);
EFI_STATUS DiscardPageValues(size_t pageId);

// Past its end, `value` takes the variable's defaults up to `size` bytes, and zeros past them, as a
// save makes or grows another driver's UEFI variable. False when memory ran out.
bool FillUpTo(uint32_t index, Buffer& value, size_t size);
// The size that the first save makes another driver's UEFI variable at, that has an edit entry and
// does not exist yet: the one that its form set declares. 0 for any other.
size_t GetSizeOfFirstSave(uint32_t index);

// A submenu is visited once until this is called, which ends every action request.
void ClearVisitedPages();

// While setup runs, questions work on copies of the variables that are held in caches.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/values/variable_indices.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

using VARIABLE_CACHE_ENTRY = Buffer;

struct VARIABLE_CACHE {
  std::vector<VARIABLE_CACHE_ENTRY> entries;  // by variable index
  VARIABLE_CACHE_ENTRY privateValues;         // of the questions without a varstore

  bool Exists() const { return !entries.empty(); }
  // Null for an index that the cache does not have.
  VARIABLE_CACHE_ENTRY* Entry(uint32_t index);
  // Empty for such an index. Good until the entry is next written.
  ByteView View(uint32_t index) const;
};

// The values being edited.
extern VARIABLE_CACHE gVariableCache;

// Set whenever a setting changes; the boot pages clear it when they have renewed their texts.
extern bool gOptionNamesStale;

// A question's value from the edit cache; from the standard defaults on request, or when there is
// no edit cache. Bytes past the variable's end are zero. The language comes as a table index.
EFI_STATUS GetVariableValue(uint32_t index, size_t offset, size_t width, void* value,
                            bool fromDefaults = false);

// Writes the edit cache and runs the value-changed hook. The language is given as a table index
// and stored at once; an order variable is given the option that was chosen for one slot.
EFI_STATUS SetVariableValue(uint32_t index, size_t offset, size_t width, const void* value);

// The same without the hook, and without storing the language.
EFI_STATUS SetVariableValueQuiet(uint32_t index, size_t offset, size_t width, const void* value);

// The bytes themselves, of any cache. An empty entry is first loaded for a read, and a write
// past the end grows the entry.
EFI_STATUS ReadCacheValue(VARIABLE_CACHE& cache, uint32_t index, size_t offset, ByteSpan value);
EFI_STATUS WriteCacheValue(VARIABLE_CACHE& cache, uint32_t index, size_t offset, ByteView value);

// A copy of an edit entry, of at most `maxSize` bytes unless that is 0.
Buffer GetVariableCacheCopy(uint32_t index, size_t maxSize = 0);
// That, or else the stored value.
Buffer GetVariableOrCache(uint32_t index, size_t maxSize = 0);

// Reads the store again. When that fails the entry stays as it was.
void ReloadCacheEntry(VARIABLE_CACHE& cache, uint32_t index);
// The same for the edit cache, which is built first when there is none.
void RefreshVariableCacheEntry(uint32_t index);
// What the questions of the variable show of its store, as the edit cache is loaded at setup entry:
// the stored value, or the standard defaults where the store gives none, also past the end of
// another driver's UEFI variable that is shorter than they are. Empty when there is neither, or
// when memory ran out.
Buffer ReadStoreAsShown(uint32_t index);

// What each other driver's store gave when it was read, or took when it was last written: its
// varstores and its UEFI variables, and the firmware's global variables, which others write too.
// A driver may act on every configuration that it is sent, and
// change its store itself, so a save sends it only what differs. Where a store gave nothing, the
// baseline is what setup showed, so that only the user's edits differ from it. Bytes are compared
// one by one, and past the end of the edit entry or of the baseline they are zero, as a question
// reads them. Both take the whole entry unless given a range. The variables that are written whole
// have no baseline: for them DiffersFromBaseline is always true.
bool DiffersFromBaseline(uint32_t index, size_t offset = 0, size_t width = SIZE_MAX);
// The edit entry's bytes are what the driver now holds.
void RenewBaseline(uint32_t index, size_t offset = 0, size_t width = SIZE_MAX);
// Whether a value was set through SetVariableValue at that offset, as wide as that or narrower,
// since the variable's baseline was last renewed whole: which of two overlapping questions the user
// set, where their bytes alone cannot tell.
bool WasSetAt(uint32_t index, size_t offset, size_t width);
// The driver now holds these bytes, whatever the edit entry has. Past their end the baseline stays.
void SetBaseline(uint32_t index, ByteView stored);

// The variable through which the forms learn that the save needs a reset (varstore id 0xF017).
std::optional<uint32_t> FindVariableByStoreId();

// Builds the edit cache anew from the stores. Variables without a value take the fallback's, and
// another driver's UEFI variable that is shorter than the fallback's entry takes the rest of it.
EFI_STATUS LoadVariableCache(const VARIABLE_CACHE* fallback = nullptr);
void FreeVariableCache();

// That snapshot. Once POST is over it is kept until it is freed, or taken again.
extern VARIABLE_CACHE gNvramCache;
// A copy of a snapshot of the stores. Once POST is over the snapshot is kept until it is freed.
EFI_STATUS CopyNvramCache(VARIABLE_CACHE& copy);
void FreeNvramCache();

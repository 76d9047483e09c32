#include "engine/values/variable_cache.h"

#include <algorithm>

#include "engine/commit/legacy_order.h"
#include "engine/commit/option_orders.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_data.h"
#include "engine/ports.h"
#include "engine/values/defaults.h"
#include "engine/values/value_conversion.h"
#include "engine/values/variable_store.h"
#include "platform/runtime/byte_reader.h"

VARIABLE_CACHE gVariableCache;
VARIABLE_CACHE gNvramCache;
bool gOptionNamesStale = false;

namespace {

constexpr uint32_t kResetNoticeVarStoreId = 0xF017;

// Counts, lists and commands: writing one is not a change of a setting.
constexpr std::pair<uint32_t, uint32_t> kBookkeepingVariables[] = {
    {4, 4}, {9, 15}, {17, 20}, {22, 22}, {24, 30}};

// By variable index; only the variables that are not written whole have an entry.
VARIABLE_CACHE gBaseline;

struct SET_RANGE {
  size_t offset;
  size_t width;
};

// By variable index: where a question's value was set since the baseline was last renewed whole.
std::vector<std::vector<SET_RANGE>> gSetRanges;

void RememberSetRange(uint32_t index, size_t offset, size_t width) {
  if (index >= gVariableCache.entries.size()) return;
  if (gSetRanges.size() <= index) gSetRanges.resize(gVariableCache.entries.size());
  std::vector<SET_RANGE>& ranges = gSetRanges[index];
  const bool known = std::ranges::any_of(ranges, [&](const SET_RANGE& range) {
    return range.offset == offset && range.width == width;
  });
  if (!known) ranges.push_back({offset, width});
}

// Those that begin in the range.
void ForgetSetRanges(uint32_t index, size_t offset = 0, size_t width = SIZE_MAX) {
  if (index >= gSetRanges.size()) return;
  std::erase_if(gSetRanges[index], [&](const SET_RANGE& range) {
    return range.offset >= offset && range.offset - offset < width;
  });
}

bool IsSetting(uint32_t index) {
  return std::ranges::none_of(kBookkeepingVariables, [index](const auto& range) {
    return index >= range.first && index <= range.second;
  });
}

// False when memory ran out.
bool CopyEntry(VARIABLE_CACHE_ENTRY& to, ByteView from) {
  to = Buffer::Copy(from);
  return to.size() == from.size();
}

void TakeNvramSnapshot() {
  VARIABLE_CACHE snapshot;
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    snapshot.entries.push_back(GetSetupVariable(index));
  }
  gNvramCache = std::move(snapshot);
}

// The snapshot may be older than the last change of the forms.
void UpdateSnapshotPageCount() {
  uint16_t count = 0;
  VARIABLE_CACHE_ENTRY* entry = gNvramCache.Entry(kDynamicPageCountVariable);
  if (entry && !IsError(GetVariableValue(kDynamicPageCountVariable, 0, sizeof(count), &count))) {
    WriteAt(entry->Span(), 0, count);
  }
}

// As a question reads it: zero past the entry's end.
uint8_t ByteAt(ByteView entry, size_t at) { return at < entry.size() ? entry[at] : 0; }

// The bytes of a range that an entry has; fewer, or none, near its end.
ByteView Range(ByteView entry, size_t offset, size_t width) {
  if (offset >= entry.size()) return {};
  return entry.subspan(offset, std::min(width, entry.size() - offset));
}

void RenewAllBaselines() {
  gBaseline = {};
  gSetRanges = {};
  for (uint32_t index = 0; index < gVariableCache.entries.size(); ++index) RenewBaseline(index);
}

// False when memory ran out.
bool FillEntry(uint32_t index, VARIABLE_CACHE_ENTRY& entry, ByteView fill) {
  if (entry.empty()) return CopyEntry(entry, fill);
  if (fill.size() > entry.size() && IsEfiVarStore(index) && !IsWrittenWhole(index)) {
    // Another driver's variable from before its structure grew: a save makes the rest of it from
    // these bytes, so they are what the questions show there.
    return entry.Append(fill.subspan(entry.size()));
  }
  return true;
}

EFI_STATUS FillFromFallback(const VARIABLE_CACHE& fallback) {
  bool copied = CopyEntry(gVariableCache.privateValues, fallback.privateValues.View());
  for (uint32_t index = 0; index < gVariableCache.entries.size(); ++index) {
    copied &= FillEntry(index, gVariableCache.entries[index], fallback.View(index));
  }
  return copied ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace

VARIABLE_CACHE_ENTRY* VARIABLE_CACHE::Entry(uint32_t index) {
  if (index == kPrivateVariable) return Exists() ? &privateValues : nullptr;
  return index < entries.size() ? &entries[index] : nullptr;
}

ByteView VARIABLE_CACHE::View(uint32_t index) const {
  if (index == kPrivateVariable) return privateValues.View();
  return index < entries.size() ? entries[index].View() : ByteView{};
}

EFI_STATUS ReadCacheValue(VARIABLE_CACHE& cache, uint32_t index, size_t offset, ByteSpan value) {
  std::ranges::fill(value, 0);
  if (!cache.Entry(index) || value.empty()) return EFI_INVALID_PARAMETER;
  if (index != kPrivateVariable && cache.View(index).empty()) {
    ReloadCacheEntry(cache, index);
    if (cache.View(index).empty()) return EFI_INVALID_PARAMETER;
  }
  const ByteView entry = cache.View(index);
  if (offset < entry.size()) CopyBytes(value, entry.subspan(offset));
  return EFI_SUCCESS;
}

EFI_STATUS WriteCacheValue(VARIABLE_CACHE& cache, uint32_t index, size_t offset, ByteView value) {
  VARIABLE_CACHE_ENTRY* entry = cache.Entry(index);
  if (!entry || value.empty()) return EFI_INVALID_PARAMETER;
  const size_t end = offset + value.size();
  if (end > entry->size() && !entry->Resize(end)) return EFI_OUT_OF_RESOURCES;
  CopyBytes(entry->Span().subspan(offset), value);
  return EFI_SUCCESS;
}

EFI_STATUS GetVariableValue(uint32_t index, size_t offset, size_t width, void* value,
                            bool fromDefaults) {
  if (!value) return EFI_INVALID_PARAMETER;
  VARIABLE_CACHE& cache =
      fromDefaults || !gVariableCache.Exists() ? gStdDefaultsCache : gVariableCache;
  const ByteSpan bytes(static_cast<uint8_t*>(value), width);
  const EFI_STATUS status = ReadCacheValue(cache, index, offset, bytes);
  if (!IsError(status) && index == kLanguageVariable) {
    std::ranges::fill(bytes, 0);
    CopyBytes(bytes, BytesOf(LanguageCodeToIndex(cache.View(index))));
  }
  return status;
}

EFI_STATUS SetVariableValueQuiet(uint32_t index, size_t offset, size_t width, const void* value) {
  if (!value || width == 0) return EFI_INVALID_PARAMETER;
  const ByteView bytes(static_cast<const uint8_t*>(value), width);
  if (!IsConvertedVariable(index)) {
    const EFI_STATUS status = WriteCacheValue(gVariableCache, index, offset, bytes);
    if (!IsError(status)) RememberSetRange(index, offset, width);
    return status;
  }

  const uint64_t choice = ReadNumber(bytes);
  if (!gVariableCache.Entry(index) || choice > UINT16_MAX) return EFI_INVALID_PARAMETER;
  Buffer converted = ConvertToStoredValue(index, offset, static_cast<uint16_t>(choice));
  if (converted.empty()) return EFI_INVALID_PARAMETER;
  *gVariableCache.Entry(index) = std::move(converted);
  return EFI_SUCCESS;
}

EFI_STATUS SetVariableValue(uint32_t index, size_t offset, size_t width, const void* value) {
  EFI_STATUS status = SetVariableValueQuiet(index, offset, width, value);
  if (IsError(status) && IsConvertedVariable(index)) return status;
  if (index == kLanguageVariable) {
    RefreshTextApplication();
    status = SetSetupVariable(index, gVariableCache.View(index));
  }
  if (IsSetting(index)) {
    RunHook(HookSetupValueChanged);
    gOptionNamesStale = true;
  }
  return status;
}

Buffer GetVariableCacheCopy(uint32_t index, size_t maxSize) {
  const ByteView entry = gVariableCache.View(index);
  return Buffer::Copy(maxSize != 0 && maxSize < entry.size() ? entry.first(maxSize) : entry);
}

Buffer GetVariableOrCache(uint32_t index, size_t maxSize) {
  Buffer cached = GetVariableCacheCopy(index, maxSize);
  return cached ? std::move(cached) : GetSetupVariable(index);
}

void ReloadCacheEntry(VARIABLE_CACHE& cache, uint32_t index) {
  Buffer stored = GetSetupVariable(index);
  VARIABLE_CACHE_ENTRY* entry = cache.Entry(index);
  if (!stored || !entry) return;
  *entry = std::move(stored);
  if (&cache != &gVariableCache) return;
  RenewBaseline(index);
  RememberReadOrder(index);
}

bool DiffersFromBaseline(uint32_t index, size_t offset, size_t width) {
  if (IsWrittenWhole(index)) return true;
  const ByteView edited = gVariableCache.View(index);
  const ByteView baseline = gBaseline.View(index);
  const size_t end = width == SIZE_MAX ? std::max(edited.size(), baseline.size()) : offset + width;
  for (size_t at = offset; at < end; ++at) {
    if (ByteAt(edited, at) != ByteAt(baseline, at)) return true;
  }
  return false;
}

bool WasSetAt(uint32_t index, size_t offset, size_t width) {
  if (index >= gSetRanges.size()) return false;
  return std::ranges::any_of(gSetRanges[index], [&](const SET_RANGE& range) {
    return range.offset == offset && range.width <= width;
  });
}

void SetBaseline(uint32_t index, ByteView stored) {
  if (index >= gVariableCache.entries.size() || IsWrittenWhole(index)) return;
  if (gBaseline.entries.size() <= index) gBaseline.entries.resize(gVariableCache.entries.size());
  VARIABLE_CACHE_ENTRY& entry = gBaseline.entries[index];
  // Past the end of the store, setup still knows only what it showed.
  Buffer renewed = Buffer::Copy(stored);
  if (renewed.size() != stored.size() ||
      (entry.size() > stored.size() && !renewed.Append(entry.View().subspan(stored.size())))) {
    return;
  }
  entry = std::move(renewed);
}

void RenewBaseline(uint32_t index, size_t offset, size_t width) {
  if (index == kLegacyDevOrderVariable) RenewLegacyGroupsBaseline();
  if (index >= gVariableCache.entries.size() || IsWrittenWhole(index)) return;
  if (gBaseline.entries.size() <= index) gBaseline.entries.resize(gVariableCache.entries.size());
  const ByteView edited = gVariableCache.View(index);
  if (width == SIZE_MAX) {
    CopyEntry(gBaseline.entries[index], edited);
    ForgetSetRanges(index);
    return;
  }
  ForgetSetRanges(index, offset, width);
  const ByteView bytes = Range(edited, offset, width);
  VARIABLE_CACHE_ENTRY& entry = gBaseline.entries[index];
  if (bytes.empty() ||
      (offset + bytes.size() > entry.size() && !entry.Resize(offset + bytes.size())))
    return;
  CopyBytes(entry.Span().subspan(offset), bytes);
}

Buffer ReadStoreAsShown(uint32_t index) {
  Buffer value = GetSetupVariable(index);
  if (!FillEntry(index, value, gStdDefaultsCache.View(index))) return {};
  return value;
}

void RefreshVariableCacheEntry(uint32_t index) {
  if (!gVariableCache.Exists()) LoadVariableCache();
  ReloadCacheEntry(gVariableCache, index);
}

std::optional<uint32_t> FindVariableByStoreId() {
  const auto found =
      std::ranges::find(gVariableList, kResetNoticeVarStoreId, &VARIABLE_INFO::varStoreId);
  if (found == gVariableList.end()) return std::nullopt;
  return static_cast<uint32_t>(found - gVariableList.begin());
}

EFI_STATUS LoadVariableCache(const VARIABLE_CACHE* fallback) {
  if (gVariableCache.Exists()) FreeNvramCache();
  FreeVariableCache();
  VARIABLE_CACHE loaded;
  EFI_STATUS status = CopyNvramCache(loaded);
  if (IsError(status)) return status;
  gVariableCache = std::move(loaded);
  if (fallback) status = FillFromFallback(*fallback);
  // The orders may name options that others made or deleted since setup loaded its options.
  TakeLoadedOrders();
  MarkDisabledOptions(gVariableCache);
  // A value that a driver did not give comes from the fallback, and is no change either.
  RenewAllBaselines();
  return status;
}

void FreeVariableCache() {
  gVariableCache = {};
  gBaseline = {};
  gSetRanges = {};
  FreeLegacyGroupsBaseline();
  UndoOptionDeletions();
}

EFI_STATUS CopyNvramCache(VARIABLE_CACHE& copy) {
  if (gVariableList.empty()) return EFI_NOT_FOUND;
  if (gNvramCache.entries.size() != gVariableList.size() ||
      gPostStatus <= PostStatus::EnteringSetup) {
    TakeNvramSnapshot();
  }
  UpdateSnapshotPageCount();
  copy = {};
  for (const VARIABLE_CACHE_ENTRY& entry : gNvramCache.entries) {
    if (!CopyEntry(copy.entries.emplace_back(), entry.View())) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

void FreeNvramCache() { gNvramCache = {}; }

#include "engine/commit/page_values.h"

#include <algorithm>
#include <iterator>

#include "engine/commit/first_error.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_store.h"

namespace {

// By page id.
std::vector<bool> gVisitedPages;

bool IsPageVisited(size_t pageId) { return pageId < gVisitedPages.size() && gVisitedPages[pageId]; }

void MarkPageVisited(size_t pageId) {
  if (pageId >= gVisitedPages.size()) gVisitedPages.resize(gPageList.size());
  gVisitedPages[pageId] = true;
}

void AddValuePlace(ValuePlaces& places, const CONTROL_INFO& control) {
  const uint32_t index = control.variableIndex;
  const size_t width = GetStorageWidth(control.question);
  if (width != 0 && index < places.size() && !IsConvertedVariable(index)) {
    places[index].push_back({GetQuestionOffset(control), width});
  }
}

// Grouped by variable, so that each variable is read and written once.
ValuePlaces CollectValues(size_t firstPageId) {
  ValuePlaces places(gVariableList.size());
  MarkPageVisited(firstPageId);
  for (std::vector<size_t> waiting{firstPageId}; !waiting.empty();) {
    const size_t pageId = waiting.back();
    waiting.pop_back();
    for (size_t i = 0; const CONTROL_INFO* control = GetPageControl(pageId, i); ++i) {
      const size_t destination = control->destinationPageId;
      const bool isSubmenu =
          control->type == ControlType::Ref || control->type == ControlType::Submenu;
      if (isSubmenu && GetPageRecord(destination) && !IsPageVisited(destination)) {
        MarkPageVisited(destination);
        waiting.push_back(destination);
      }
      AddValuePlace(places, *control);
    }
  }
  return places;
}

// Each place of the edit entry takes what setup showed there of the store on entry, and zeros
// past its end, as a question reads them: an edit past the end of a store is taken back as well.
// EFI_BAD_BUFFER_SIZE when a place does not lie inside what was shown; it is taken back all the
// same.
EFI_STATUS TakeBackPlaces(VARIABLE_CACHE_ENTRY& entry, ByteView shown,
                          const std::vector<VALUE_PLACE>& places) {
  bool allFit = true;
  for (const auto [offset, width] : places) {
    const size_t end = offset + width;
    const size_t reach = std::min(end, shown.size());
    if (reach > entry.size() && !entry.Resize(reach)) return EFI_OUT_OF_RESOURCES;
    const ByteSpan bytes = entry.Span();
    for (size_t at = offset; at < std::min(end, bytes.size()); ++at) {
      bytes[at] = at < shown.size() ? shown[at] : 0;
    }
    allFit &= end <= shown.size();
  }
  return allFit ? EFI_SUCCESS : EFI_BAD_BUFFER_SIZE;
}

bool IsSamePlace(const VALUE_PLACE& a, const VALUE_PLACE& b) {
  return a.offset == b.offset && a.width == b.width;
}

// The places of those that hold a value which the user edited. A byte that differs from the
// baseline was edited through one of the places over it. Where places overlap it is taken for one
// whose question was set, and else for the narrowest: a one-of inside a wider number, when only the
// one-of's byte differs, is the question that was edited, and the number keeps the driver's other
// bytes.
std::vector<VALUE_PLACE> SelectEditedPlaces(uint32_t index, std::vector<VALUE_PLACE> places) {
  std::ranges::stable_sort(places, {}, [index](const VALUE_PLACE& place) {
    return std::pair(!WasSetAt(index, place.offset, place.width), place.width);
  });
  std::vector<bool> claimed;
  std::vector<VALUE_PLACE> edited;
  for (const VALUE_PLACE& place : places) {
    const size_t end = place.offset + place.width;
    bool ownsAnEdit = false;
    for (size_t at = place.offset; at < end && !ownsAnEdit; ++at) {
      ownsAnEdit = (at >= claimed.size() || !claimed[at]) && DiffersFromBaseline(index, at, 1);
    }
    if (!ownsAnEdit) continue;
    if (claimed.size() < end) claimed.resize(end);
    std::fill(claimed.begin() + static_cast<ptrdiff_t>(place.offset),
              claimed.begin() + static_cast<ptrdiff_t>(end), true);
    edited.push_back(place);
  }
  return edited;
}

// Which of these places hold an edit that the driver has not been sent, judged among every question
// of the variable: a place beside an edited one on another page may differ only by that one's edit.
std::vector<VALUE_PLACE> EditedPlaces(uint32_t index, const std::vector<VALUE_PLACE>& places) {
  const ValuePlaces live = CollectLiveValues();
  std::vector<VALUE_PLACE> all = index < live.size() ? live[index] : std::vector<VALUE_PLACE>{};
  all.insert(all.end(), places.begin(), places.end());
  const std::vector<VALUE_PLACE> editedOfAll = SelectEditedPlaces(index, std::move(all));
  std::vector<VALUE_PLACE> edited;
  std::ranges::copy_if(places, std::back_inserter(edited), [&](const VALUE_PLACE& place) {
    return std::ranges::any_of(editedOfAll,
                               [&](const auto& other) { return IsSamePlace(place, other); });
  });
  return edited;
}

// Copies in the edited places whole, at their full width, from the edit entry: a question that the
// user set is stored as the user set it, whatever its driver changed in it meanwhile. False when a
// place does not lie inside the limit (and, for a variable that is written whole, inside the edit
// entry); the others are copied all the same.
bool CopyEditedPlaces(uint32_t index, ByteSpan to, size_t limit,
                      const std::vector<VALUE_PLACE>& edited) {
  const ByteView cached = gVariableCache.View(index);
  const size_t end = std::min({limit, to.size(), IsWrittenWhole(index) ? cached.size() : SIZE_MAX});
  bool allFit = true;
  for (const auto [offset, width] : edited) {
    const bool fits = offset + width <= end;
    for (size_t at = offset; fits && at < offset + width; ++at) {
      to[at] = at < cached.size() ? cached[at] : 0;
    }
    allFit &= fits;
  }
  return allFit;
}

// How far into a store of that size a change may go: another driver's, no further than its form set
// declares it.
size_t GetMergeLimit(uint32_t index, size_t storeSize) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  if (!variable || variable->size == 0 || IsWrittenWhole(index)) return storeSize;
  return std::min<size_t>(storeSize, variable->size);
}

// The driver now holds the edited bytes of these places, as far as the limit reaches.
void RenewPlaces(uint32_t index, const std::vector<VALUE_PLACE>& places, size_t limit) {
  for (const auto [offset, width] : places) {
    if (offset + width <= limit) RenewBaseline(index, offset, width);
  }
}

size_t GetDeclaredSize(uint32_t index) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  return variable ? variable->size : 0;
}

// What the changes go over. The board's own variables are written whole at a save, and a page has
// none to send. A varstore must answer, or the change cannot be merged and would be lost. A UEFI
// variable that another driver has not made yet, or made before its structure grew, is made up to
// the size that its form set declares, with the questions' defaults and zeros elsewhere, when a
// change lies past its end.
EFI_STATUS ReadStoreToMerge(uint32_t index, const std::vector<VALUE_PLACE>& changed,
                            Buffer& stored) {
  stored = GetSetupVariable(index);
  if (IsWrittenWhole(index)) return EFI_SUCCESS;
  if (!IsEfiVarStore(index)) return stored ? EFI_SUCCESS : EFI_NOT_FOUND;
  const size_t known = stored.size();
  const bool reachesPast = std::ranges::any_of(
      changed, [known](const VALUE_PLACE& place) { return place.offset + place.width > known; });
  if (known != 0 && !reachesPast) return EFI_SUCCESS;
  const size_t declared = GetDeclaredSize(index);
  const size_t size = declared != 0 ? declared : std::max(known, gVariableCache.View(index).size());
  if (size <= known) return known != 0 ? EFI_SUCCESS : EFI_BAD_BUFFER_SIZE;
  return FillUpTo(index, stored, size) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// The copy takes what the driver holds now, with its own edits on top: a value that the user picks
// after this is measured against what is stored, and is sent when it differs. Bytes past the end of
// the store stay, so that an edit there is still reported when it cannot be saved.
void FollowStore(uint32_t index, ByteView stored, const std::vector<VALUE_PLACE>& places) {
  VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(index);
  if (!entry) return;
  Buffer copy = Buffer::Copy(stored);
  if (copy.size() != stored.size() ||
      (entry->size() > copy.size() && !copy.Append(entry->View().subspan(copy.size())))) {
    return;
  }
  CopyEditedPlaces(index, copy.Span(), copy.size(), SelectEditedPlaces(index, places));
  *entry = std::move(copy);
  SetBaseline(index, stored);
}

// Every copy of a store that was just written follows it: this one, whose edits elsewhere in it
// may not have been sent, and those of the driver's other form sets that show the same store.
void FollowWrittenStore(uint32_t index, ByteView written) {
  const ValuePlaces live = CollectLiveValues();
  for (uint32_t copy = 0; copy < gVariableList.size(); ++copy) {
    if (copy != index && !IsSameDriverStore(index, copy)) continue;
    const Buffer stored = GetSetupVariable(copy);
    // The driver gave no answer, and holds what it was just sent, as far as anyone knows.
    if (!stored && copy != index) continue;
    FollowStore(copy, stored ? stored.View() : written, live[copy]);
  }
}

// `apply` gets each variable that has a question on the pages and an edit entry.
template <typename Apply>
EFI_STATUS ForEachVariable(size_t pageId, Apply apply) {
  const PAGE_INFO* page = GetPageRecord(pageId);
  if (!page) return EFI_INVALID_PARAMETER;
  if (!page->IsLive()) return EFI_NOT_FOUND;
  const ValuePlaces places = CollectValues(pageId);
  FirstError result;
  for (uint32_t index = 0; index < places.size(); ++index) {
    if (!places[index].empty() && gVariableCache.Entry(index)) {
      result.Note(apply(index, places[index]));
    }
  }
  return result.Status();
}

}  // namespace

ValuePlaces CollectLiveValues() {
  ValuePlaces places(gVariableList.size());
  ForEachLiveControl([&places](const CONTROL_INFO& control) { AddValuePlace(places, control); });
  return places;
}

EFI_STATUS WriteChangedValues(uint32_t index, const std::vector<VALUE_PLACE>& places) {
  // Another driver may act on every configuration it is sent, so it gets only a change. What
  // it holds may have changed since setup read it, through another of its form sets or by the
  // driver itself, and only the questions that were changed go over that.
  const std::vector<VALUE_PLACE> changed = EditedPlaces(index, places);
  if (changed.empty()) return EFI_SUCCESS;
  Buffer stored;
  if (const EFI_STATUS status = ReadStoreToMerge(index, changed, stored); IsError(status)) {
    return status;
  }
  if (!stored) return EFI_SUCCESS;
  const size_t limit = GetMergeLimit(index, stored.size());
  const bool allFit = CopyEditedPlaces(index, stored.Span(), limit, changed);
  const EFI_STATUS status = WriteVariableStore(index, stored.View());
  if (IsError(status)) return status;
  RenewPlaces(index, changed, limit);
  if (!IsWrittenWhole(index)) FollowWrittenStore(index, stored.View());
  return allFit ? EFI_SUCCESS : EFI_BAD_BUFFER_SIZE;
}

EFI_STATUS SubmitPageValues(size_t pageId) { return ForEachVariable(pageId, WriteChangedValues); }

EFI_STATUS DiscardPageValues(size_t pageId) {
  return ForEachVariable(pageId, [](uint32_t index, const auto& places) -> EFI_STATUS {
    const Buffer shown = ReadStoreAsShown(index);
    const EFI_STATUS status = TakeBackPlaces(*gVariableCache.Entry(index), shown.View(), places);
    // The store holds what the places show now, as far as setup knows, so no save sends them.
    RenewPlaces(index, places, SIZE_MAX);
    return status;
  });
}

void ClearVisitedPages() { gVisitedPages = {}; }

bool FillUpTo(uint32_t index, Buffer& value, size_t size) {
  const size_t known = value.size();
  if (size <= known) return true;
  if (!value.Resize(size)) return false;
  const ByteView defaults = gStdDefaultsCache.View(index);
  if (defaults.size() > known) CopyBytes(value.Span().subspan(known), defaults.subspan(known));
  return true;
}

size_t GetSizeOfFirstSave(uint32_t index) {
  const bool madeBySave = IsEfiVarStore(index) && !IsWrittenWhole(index) &&
                          !gVariableCache.View(index).empty() && !GetSetupVariable(index);
  return madeBySave ? GetDeclaredSize(index) : 0;
}

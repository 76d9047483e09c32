#include "pages/starlist/starlist.h"

#include <algorithm>

#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "pages/model/run_state.h"
#include "pages/questions/form_navigation.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/variables.h"

namespace {

constexpr char16_t kStarlistVariable[] = u"StarL";
constexpr char16_t kAllDeletedVariable[] = u"CheckFavDelAll";

constexpr struct DEFAULT_FAVOURITE {
  EFI_STRING_ID promptId;
  EFI_FORM_ID formId;

  bool operator==(const DEFAULT_FAVOURITE&) const = default;
} kDefaultFavourites[] = {
    {2006, 10009}, {2052, 10009}, {1862, 10009}, {1866, 10009}, {1865, 10009}, {1869, 10009},
    {1872, 10009}, {1969, 10009}, {195, 10037},  {527, 10010},  {3025, 10010}, {38, 10015},
    {2463, 10015}, {36, 10089},   {1795, 10089}, {1240, 10015},
};

struct STARLIST {
  std::vector<STARLIST_ENTRY> entries;
  bool changed = true;
};

std::vector<STARLIST_ENTRY>& EditEntries() {
  RunState<STARLIST>().changed = true;
  return RunState<STARLIST>().entries;
}

STARLIST_ENTRY MakeEntry(const CONTROL_INFO& question) {
  return {question.positionKey, question.positionQualifier, GetPageRecord(question.pageId)->formId};
}

bool IsDynamic(const CONTROL_INFO& control) {
  return GetConditionValue(control) == kDynamicQuestionValue;
}

// A parsed form has no qualifiers, so a text may share the position of the question after it.
CONTROL_INFO* FindFavourite(const STARLIST_ENTRY& entry) {
  const PAGE_INFO* page = FindPageByForm(entry.formId);
  for (size_t i = 0; CONTROL_INFO* control = page ? GetPageControl(page->pageId, i) : nullptr;
       ++i) {
    if (MakeEntry(*control) == entry && GetQuestionPrompt(control->question) != 0)
      return IsDynamic(*control) ? nullptr : control;
  }
  return nullptr;
}

void NoteAllDeleted(uint8_t deleted) {
  WriteVariable(kAllDeletedVariable, ZELT_VARIABLE_GUID, kStoredVariable, BytesOf(deleted));
}

void BuildDefaultStarlist() {
  EditEntries().clear();
  ForEachLiveControl([](const CONTROL_INFO& control) {
    const DEFAULT_FAVOURITE candidate{GetQuestionPrompt(control.question),
                                      GetPageRecord(control.pageId)->formId};
    if (std::ranges::count(kDefaultFavourites, candidate) != 0 && !IsDynamic(control))
      EditEntries().push_back(MakeEntry(control));
  });
}

}  // namespace

void LoadStarlist() {
  const Buffer stored = ReadVariable(kStarlistVariable, ZELT_VARIABLE_GUID);
  const std::span<const STARLIST_ENTRY> entries = stored.As<STARLIST_ENTRY>();
  EditEntries().assign(entries.begin(), entries.end());
  if (!stored && ReadVariableAs<uint8_t>(kAllDeletedVariable, ZELT_VARIABLE_GUID).value_or(0) == 0)
    BuildDefaultStarlist();
}

EFI_STATUS SaveStarlist() {
  const ByteView entries = BytesOfRange(RunState<STARLIST>().entries);
  const EFI_STATUS status =
      WriteVariable(kStarlistVariable, ZELT_VARIABLE_GUID, kStoredRuntimeVariable, entries);
  return entries.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

std::vector<CONTROL_INFO*> GetFavourites() {
  std::vector<CONTROL_INFO*> favourites;
  for (const STARLIST_ENTRY& entry : RunState<STARLIST>().entries) {
    // The operating system can write the variable: a question gets one row however often it is
    // named.
    CONTROL_INFO* question = FindFavourite(entry);
    if (question && std::ranges::count(favourites, question) == 0) favourites.push_back(question);
  }
  return favourites;
}

bool AddFavourite(const CONTROL_INFO& question) {
  if (std::ranges::count(RunState<STARLIST>().entries, MakeEntry(question)) != 0) return false;
  EditEntries().push_back(MakeEntry(question));
  NoteAllDeleted(false);
  return true;
}

void RemoveFavourite(const CONTROL_INFO& question) {
  std::erase(EditEntries(), MakeEntry(question));
}

void DeleteAllFavourites() {
  for (const CONTROL_INFO* question : GetFavourites()) RemoveFavourite(*question);
  NoteAllDeleted(true);
}

void RecoverDefaultFavourites() {
  BuildDefaultStarlist();
  NoteAllDeleted(false);
}

bool TakeStarlistChange() { return std::exchange(RunState<STARLIST>().changed, false); }

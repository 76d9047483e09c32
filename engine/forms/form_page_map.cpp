#include "engine/forms/form_page_map.h"

FormPageMap::FormPageMap(const Opcode& formSet, uint16_t firstPageId) : firstPageId_(firstPageId) {
  Opcode opcode = formSet.Next();
  while (opcode && firstPageId + forms_.size() < kNoDestination) {
    const bool isForm = opcode.Is(IfrOp::Form) || opcode.Is(IfrOp::FormMap);
    if (isForm) AddForm(opcode);
    opcode = isForm ? opcode.AfterScope() : opcode.Next();
  }
  BreakCycles();
}

FormPageMap::ENTRY& FormPageMap::GetEntry(EFI_FORM_ID formId, uint16_t parentIfNew) {
  const uint32_t index = entryOfForm_.Add({.id = formId}, entries_.size());
  if (index == entries_.size()) entries_.push_back({.parentPageId = parentIfNew});
  return entries_[index];
}

FormPageMap::ENTRY* FormPageMap::FindEntry(EFI_FORM_ID formId) {
  const uint32_t* index = entryOfForm_.Find({.id = formId});
  return index ? &entries_[*index] : nullptr;
}

void FormPageMap::AddForm(const Opcode& form) {
  const auto pageId = static_cast<uint16_t>(firstPageId_ + forms_.size());
  GetEntry(GetFormId(form), forms_.empty() ? kRootPageId : firstPageId_).pageId = pageId;
  forms_.push_back(form);
  for (const Opcode& opcode : form.Descendants()) {
    if (opcode.Is(IfrOp::Ref)) AddReference(opcode.As<EFI_IFR_REF>().FormId, pageId);
  }
}

// The last REF from another page decides the parent. The first form never has one.
void FormPageMap::AddReference(EFI_FORM_ID target, uint16_t fromPageId) {
  if (target == 0 || target == GetFormId(forms_.front())) return;
  ENTRY& entry = GetEntry(target, fromPageId);
  if (entry.pageId != fromPageId) entry.parentPageId = fromPageId;
}

void FormPageMap::BreakCycles() {
  constexpr size_t kRooted = SIZE_MAX;
  // By form: kRooted, or the number of the last walk that came by.
  std::vector<size_t> marks(forms_.size());
  const auto markOf = [&](uint16_t pageId) -> size_t& { return marks[pageId - firstPageId_]; };
  const auto parentOf = [&](uint16_t pageId) {
    return FindParentPage(GetFormId(forms_[pageId - firstPageId_]));
  };
  const auto isRooted = [&](uint16_t pageId) {
    return pageId == kRootPageId || markOf(pageId) == kRooted;
  };

  size_t walk = 0;
  for (ENTRY& entry : entries_) {
    ++walk;
    uint16_t page = entry.pageId;
    for (; !isRooted(page) && markOf(page) != walk; page = parentOf(page)) markOf(page) = walk;
    if (!isRooted(page)) entry.parentPageId = firstPageId_;
    for (page = entry.pageId; !isRooted(page); page = parentOf(page)) markOf(page) = kRooted;
  }
}

uint16_t FormPageMap::FindFormPage(EFI_FORM_ID formId) {
  const ENTRY* entry = FindEntry(formId);
  return entry ? entry->pageId : kRootPageId;
}

uint16_t FormPageMap::FindParentPage(EFI_FORM_ID formId) {
  const ENTRY* entry = FindEntry(formId);
  return entry ? entry->parentPageId : kRootPageId;
}

// The page ids and parents of one form set's forms, which follow from the REFs between them.
#pragma once

#include <vector>

#include "engine/model/key_index.h"
#include "engine/model/records.h"

class FormPageMap {
 public:
  // The forms get consecutive page ids, in their order.
  FormPageMap(const Opcode& formSet, uint16_t firstPageId);

  const std::vector<Opcode>& Forms() const { return forms_; }

  // Both give kRootPageId for a form that is not in the form set.
  uint16_t FindFormPage(EFI_FORM_ID formId);
  uint16_t FindParentPage(EFI_FORM_ID formId);

 private:
  struct ENTRY {
    uint16_t pageId = kRootPageId;
    uint16_t parentPageId = kRootPageId;
  };

  ENTRY& GetEntry(EFI_FORM_ID formId, uint16_t parentIfNew);
  ENTRY* FindEntry(EFI_FORM_ID formId);
  void AddForm(const Opcode& form);
  void AddReference(EFI_FORM_ID target, uint16_t fromPageId);
  void BreakCycles();

  uint16_t firstPageId_;
  std::vector<Opcode> forms_;
  std::vector<ENTRY> entries_;  // in the order in which the form ids first appear
  KeyIndex<uint32_t> entryOfForm_;
};

inline EFI_FORM_ID GetFormId(const Opcode& form) { return form.As<EFI_IFR_FORM>().FormId; }

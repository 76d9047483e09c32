// Gives the varstores of a form set their variables, and its questions the places of their values.
#pragma once

#include <vector>

#include "engine/model/key_index.h"
#include "engine/model/records.h"

// Lives for the parsing of one form set, and adds to gVariableList what that lacks.
class VarStoreMap {
 public:
  explicit VarStoreMap(const FORMSET_INFO& formSet);

  void AddVarStore(const Opcode& varStore);

  // Sets the variable index and the offset of a question.
  void MapVarStoreId(CONTROL_INFO& control);

 private:
  bool CanTake(uint32_t index, const VARIABLE_INFO& declared) const;
  bool CanTakeForNames(uint32_t index) const;
  uint32_t FindOrAddVariable(const VARIABLE_INFO& declared);
  uint32_t AddName(uint32_t store, const CONTROL_INFO& control, EFI_STRING_ID nameId);

  EFI_HII_HANDLE hiiHandle_;
  KeyIndex<uint32_t> variableOfId_;
  // The names that an earlier version of the form set had, and that no question has taken yet.
  std::vector<uint32_t> spareNames_;
};

// Finds room in the private values for a question without a varstore. The same question gets the
// same place when its form set is parsed again.
void AssignPrivateValue(CONTROL_INFO& control);
void ForgetPrivateValues();

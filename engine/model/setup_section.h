// The built-in model: the pages and variables that were known when the firmware was built, carried
// in a section of the driver's own firmware file.
#pragma once

#include <optional>
#include <vector>

#include "engine/model/records.h"

// Where a built-in control's opcodes lie, counted from the header of its forms package.
struct OPCODE_OFFSETS {
  uint64_t question = 0;  // 0 for none
  uint64_t condition = 0;
};

struct BUILTIN_PAGE {
  PAGE_INFO page;                       // not bound to a handle or to opcodes
  std::vector<OPCODE_OFFSETS> opcodes;  // one per control
};

struct BUILTIN_SETUP_DATA {
  EFI_GUID rootFormSetGuid{};
  SCREEN_TITLE_IDS screenTitleIds;
  std::vector<BUILTIN_PAGE> pages;  // the first is the root
  std::vector<VARIABLE_INFO> variables;
  std::vector<FORMSET_ID> formSets;
  std::vector<uint32_t> packageSizes;  // entry k - 1 belongs to form set k
  std::vector<SPECIAL_RECORD> conditionGuidTable;
};

// Never changed by a build, which binds copies.
extern BUILTIN_SETUP_DATA gBuiltinSetupData;

// Set by LoadSetupDataSection; start-up then gives it the driver's own strings.
extern SCREEN_TITLE_IDS gScreenTitleIds;

// Finds the section in the image's firmware file and fills gBuiltinSetupData from it.
// EFI_VOLUME_CORRUPTED when it is damaged.
EFI_STATUS LoadSetupDataSection(EFI_HANDLE image);

// `body` is what follows the section's sub-type GUID. Nothing when it is damaged.
std::optional<BUILTIN_SETUP_DATA> ParseSetupData(ByteView body);

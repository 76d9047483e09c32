#include "pages/extension/edited_variables.h"

#include "engine/model/setup_data.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"

ByteSpan FindSetupVariable(std::u16string_view name, const EFI_GUID& guid) {
  for (uint32_t index = 0; index < gVariableList.size(); ++index) {
    if (gVariableList[index].guid != guid || gVariableList[index].name != name) continue;
    VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(index);
    return entry ? entry->Span() : ByteSpan();
  }
  return {};
}

ByteSpan GetEditedSetup() { return FindSetupVariable(kSetupVariableName, UVO_SETUP_VARIABLE_GUID); }

uint8_t GetSetupByte(size_t offset) { return ReadAt<uint8_t>(GetEditedSetup(), offset); }

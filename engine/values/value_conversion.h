// The variables whose cached form differs from what their questions see or their stores hold.
#pragma once

#include "engine/values/variable_cache.h"

// The whole new edit entry of a converted variable, after `value` was chosen for the question at
// `offset`. Empty when there is no such choice or question.
Buffer ConvertToStoredValue(uint32_t index, size_t offset, uint16_t value);

// The position in gLanguageTable of a stored language code; 0 for one that is not there.
uint16_t LanguageCodeToIndex(ByteView storedCode);

// Replaces the disabled options and devices in the three orders by the markers.
void MarkDisabledOptions(VARIABLE_CACHE& cache);

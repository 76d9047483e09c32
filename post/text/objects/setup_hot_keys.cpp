#include "post/text/objects/setup_hot_keys.h"

#include <algorithm>

#include "post/input/key_reader.h"

std::span<const SETUP_HOT_KEY> gSetupHotKeys;

bool MatchesHotKey(const KEY_RECORD& key, const KEY_HOT& wanted) {
  return IsKey(key, wanted.scanCode, wanted.unicodeChar, wanted.shiftState);
}

bool IsSetupHotKey(const KEY_RECORD& key) {
  return std::ranges::any_of(gSetupHotKeys,
                             [&](const SETUP_HOT_KEY& row) { return MatchesHotKey(key, row.key); });
}

bool DispatchSetupHotKey(const KEY_RECORD& key) {
  // A handler may read further keys into the caller's record.
  const KEY_RECORD pressed = key;
  for (const SETUP_HOT_KEY& row : gSetupHotKeys) {
    if (MatchesHotKey(pressed, row.key)) row.handler();
  }
  return false;
}

// The function keys of setup, shared by both front ends.
#pragma once

#include <span>

#include "platform/protocols/key_code.h"
#include "platform/protocols/post_services.h"

struct SETUP_HOT_KEY {
  KEY_HOT key;
  void (*handler)();
  uint64_t flag = 0;
};

// The graphical setup, which owns the handlers, supplies the table.
extern std::span<const SETUP_HOT_KEY> gSetupHotKeys;

// Same scan code and character, and a shift state that `wanted` accepts.
bool MatchesHotKey(const KEY_RECORD& key, const KEY_HOT& wanted);

bool IsSetupHotKey(const KEY_RECORD& key);

// Runs the handler of every matching row. Always returns false: the key stays unconsumed.
bool DispatchSetupHotKey(const KEY_RECORD& key);

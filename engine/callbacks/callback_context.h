// On whose behalf a driver is being called, for the calls that it makes back into the browser.
#pragma once

#include <cstdint>

#include "platform/uefi/hii.h"

struct CALLBACK_CONTEXT {
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint32_t variableIndex = 0;
};

// The innermost call's; empty outside any.
inline CALLBACK_CONTEXT gCallbackContext;

// Inside config routing, or any member of a driver's Config Access protocol.
inline bool gConfigAccessActive = false;

// Inside a driver's Callback, or a run of them.
inline bool gInDriverCallback = false;

// Gives a variable a value for one scope. Calls into drivers nest, so each restores what it found.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, const T& value) : variable_(variable), saved_(variable) {
    variable = value;
  }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = saved_; }

 private:
  T& variable_;
  T saved_;
};

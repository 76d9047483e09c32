#pragma once

#include "platform/uefi/types.h"

// Where debug messages go. A board that keeps no log does not install it.
struct DebugOutputProtocol {
  static constexpr EFI_GUID kGuid = "5D1C7B0E-64A9-4E52-9B37-C2F08A41D6E3"_guid;

  void (*Write)(const char* text, size_t length);
};

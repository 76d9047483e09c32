// Capsules: the envelope in which firmware travels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

struct EFI_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;  // this header included
};
static_assert(offsetof(EFI_CAPSULE_HEADER, CapsuleImageSize) == 24);
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);

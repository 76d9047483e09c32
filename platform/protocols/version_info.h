// The board's version texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

struct VersionInfoProtocol {
  static constexpr EFI_GUID kGuid = "17843A87-5EC9-4AD4-BE5E-E9EEEA706525"_guid;

  // The setup version and its year, in ASCII: "2.17.1246 2019".
  static constexpr uint32_t kSetupVersion = 18;

  void* reserved[3];
  // The text stays the board's.
  EFI_STATUS (*GetItem)(uint32_t item, const char** text, size_t* size);
};
static_assert(offsetof(VersionInfoProtocol, GetItem) == 24);

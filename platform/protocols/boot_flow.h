// The `BootFlow` variable, through which a driver or a hot key steers one POST.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

inline constexpr EFI_GUID UVO_BOOT_FLOW_VARIABLE_GUID = "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid;
inline constexpr char16_t kBootFlowVariable[] = u"BootFlow";

// When this one is not 0 it holds over `BootFlow`.
inline constexpr EFI_GUID TPM_BOOT_FLOW_VARIABLE_GUID = "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid;
inline constexpr char16_t kTpmBootFlowVariable[] = u"TPMBootFlow";

enum class BootFlow : uint32_t {
  Normal = 0,
  StayInSetup = 1,       // opens the formset of class 0xF00C and never boots
  OpenClass40Page = 2,   // opens setup at the formset of class 0x40
  FirmwareUi = 4,        // the operating system asked for setup
  BootWithoutSetup = 5,  // no countdown, and no fall back to setup
  BootMenu = 6,
  Delegated = 7,        // no countdown; another driver launches the first option
  OpenClass79Page = 9,  // opens setup at the formset of class 0x79
  KeyOption = 0xA,      // boots the option of a `Key####` hot key
  BoardImage = 0xB,
  BoardHotKey = 0x1005,
  BriskUpdate = 0xA001,
  BoardSetup = 0xA002,
};

// Does the launch in `BootFlow::Delegated`.
struct DelegatedLaunchProtocol {
  static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

  EFI_STATUS (*Launch)();
};

// Supplies the picture of `BootFlow::BoardImage`, and takes over once it is drawn.
struct BoardImageProtocol {
  static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

  EFI_STATUS (*Run)(BoardImageProtocol* self);
  // The BMP file stays the board's.
  EFI_STATUS (*GetImage)(BoardImageProtocol* self, const uint8_t** image, size_t* size, size_t* x,
                         size_t* y);
};

/*
 * Describes a made-up machine in static records and hands them out through protocols, while the
 * setup forms are filled from the same constants so that both tell one story. The protocols answer
 * from fixed data, except the one for memory profiles: it keeps no state of its own and reads or
 * changes the tuner setting in the variable that setup is editing.
 */
#include "board/hardware/inventory.h"

#include "board/forms/setup_forms.h"
#include "platform/protocols/board_identity.h"
#include "platform/protocols/hardware_info.h"
#include "platform/protocols/setup_extension.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr PROCESSOR_RECORD kProcessor{.name = "Reference 8-Core Processor"};
constexpr DIMM_RECORD kModule{u"Reference", 8192, 2666};
constexpr size_t kModuleCount = 2;
constexpr STORAGE_SLOT_RECORD kSlots{.chipsetRootPort = 7};
constexpr uint8_t kBoardType = 2;

// These figures have to agree: 36000 thousandths of a 100.0 MHz clock make 3600 MHz, and two
// modules of 8192 MB make 16384 MB.
SystemInfoDataProtocol gSystemInfo{
    .processorMhz = 3600,
    .referenceClockTenthsMhz = 1000,
    .coreRatioThousandths = 36000,
    .memoryMhz = kModule.speedMhz,
    .memoryMb = kModule.sizeMb * kModuleCount,
};

BoardInfoProtocol gBoardInfo{
    [](BoardInfoProtocol*, size_t socket, const PROCESSOR_RECORD** record) {
      *record = &kProcessor;
      // The record is filled in for other sockets too, so a caller has to go by the status.
      return socket == 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
    }};

DimmInfoProtocol gDimms{[](size_t slot, DIMM_RECORD* record) {
  *record = kModule;
  return slot < kModuleCount ? EFI_SUCCESS : EFI_NOT_FOUND;
}};

StorageSlotProtocol gStorageSlots{.slots = &kSlots};

// Registers other than the board type read as 0, and still with success.
FanHardwareProtocol gRegisters{
    .ReadRegister =
        [](FanHardwareProtocol*, uint16_t index, uint8_t* value) {
          *value = index == FanHardwareProtocol::kBoardTypeRegister ? kBoardType : 0;
          return EFI_SUCCESS;
        },
    .GetRevision =
        [](FanHardwareProtocol*, uint8_t* revision) {
          *revision = 1;
          return EFI_SUCCESS;
        },
};

// The modules have one profile. It is in use while the Overclock Tuner says "Memory Profile".
constexpr uint8_t kTunerAuto = 0;
constexpr uint8_t kTunerMemoryProfile = 2;

// The tuner is the first byte of the settings. The result is null when setup's protocol is not
// installed, and both users below check for that.
uint8_t* FindEditedTuner() {
  const auto* setup = LocateProtocol<SetupExtensionProtocol>();
  void* settings = nullptr;
  size_t size = 0;
  if (setup)
    setup->FindSetupVariable(VARSTORE_OCMR_SETTINGS_NAME, &OCMR_SETTINGS_VARSTORE_GUID, &settings,
                             &size);
  return static_cast<uint8_t*>(settings);
}

// Selection 0 is the one profile: setting it stores 2 in the tuner, which reads back as 0. Setting
// another number stores Auto, which reads back as kNoProfile, as does any tuner value but 2.
PLATFORM_INFO_PROTOCOL gMemoryProfiles{
    .GetProfileKind = [] { return PLATFORM_INFO_PROTOCOL::kHasProfile1; },
    .SetProfile =
        [](uint8_t selection) {
          if (uint8_t* tuner = FindEditedTuner())
            *tuner = selection == 0 ? kTunerMemoryProfile : kTunerAuto;
        },
    .GetProfile =
        [](uint8_t* selection) {
          const uint8_t* tuner = FindEditedTuner();
          *selection =
              tuner && *tuner == kTunerMemoryProfile ? 0 : PLATFORM_INFO_PROTOCOL::kNoProfile;
        },
    .profileName = u"DDR4-3200 16-18-18-38 1.35V",
};

}  // namespace

EFI_STATUS StartInventory() {
  const FormDriver& forms = GetSetupForms();
  forms.PrintText(FormText::FirmwareVersion, "%a%a", kFirmwareMajorVersion, kFirmwareMinorVersion);
  forms.PrintText(FormText::BuildDate, "%a", kFirmwareBuildDate);
  forms.PrintText(FormText::Processor, "%a", kProcessor.name);
  forms.PrintText(FormText::TotalMemory, "%u MB", gSystemInfo.memoryMb);
  // One text for each module, so this list must grow with kModuleCount. Each reads "Reference 8192
  // MB DDR4-2666".
  for (const FormText slot : {FormText::DimmA1, FormText::DimmB1}) {
    forms.PrintText(slot, "%s %u MB DDR4-%u", kModule.module, kModule.sizeMb, kModule.speedMhz);
  }

  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &gSystemInfo);
  InstallProtocol(handle, &gBoardInfo);
  InstallProtocol(handle, &gDimms);
  InstallProtocol(handle, &gStorageSlots);
  InstallProtocol(handle, &gRegisters);
  return InstallProtocol(handle, &gMemoryProfiles);
}

}  // namespace board

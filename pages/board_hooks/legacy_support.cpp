#include "pages/board_hooks/legacy_support.h"

#include <array>
#include <optional>

#include "engine/boot_options/legacy_bios.h"
#include "engine/model/setup_data.h"
#include "pages/extension/edited_variables.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/board_hooks.h"
#include "platform/protocols/boot_variables.h"
#include "platform/protocols/commit_events.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace {

constexpr uint8_t kCsmOn = 1;
constexpr uint8_t kCsmOff = 2;
constexpr std::array<uint8_t, 5> kAutomaticCsmSettings{0, 5, 5, 2, 5};

std::optional<uint8_t> gCsmStateAtEntry;  // known once setup has been entered in this boot
bool gCsmForced;
EFI_EVENT gSaveWatch;
LEGACY_COPY gAcpiRootCopy;

std::optional<uint8_t> ReadStoredCsmState() {
  const Buffer setup = ReadVariable(kSetupVariableName, UVO_SETUP_VARIABLE_GUID);
  return setup ? std::optional(ReadAt<uint8_t>(setup.View(), SetupByte::kCsmState)) : std::nullopt;
}

void InitVendorDefaults(EFI_EVENT, void*) {
  CloseTimer(gSaveWatch);
  const ByteSpan setup = GetEditedSetup();
  uint8_t state = GetSetupByte(SetupByte::kCsmChoice);
  if (state == 0) {
    const bool secureBoot =
        ReadAt<uint8_t>(FindSetupVariable(u"SecureBootSetup", SECURE_BOOT_SETUP_FORMSET_GUID), 0) ==
        1;
    state = secureBoot && !gCsmForced ? kCsmOff : kCsmOn;
    WriteAt(setup, SetupByte::kCsmBootDevices, kAutomaticCsmSettings);
  }
  if (!WriteAt(setup, SetupByte::kCsmState, state)) return;

  // The default orders were made without the legacy devices that will now appear.
  if (gCsmStateAtEntry == kCsmOff && state == kCsmOn) {
    DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
    DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  }
}

// Makes 0xE0000-0xFFFFF writable for a scope.
class UnlockLegacyRegion {
 public:
  UnlockLegacyRegion() {
    WithRangesEditable([this] {
      for (size_t i = 0; i < saved_.size(); ++i) saved_[i] = ReadMsr(kFixedRanges[i]);
      for (const uint32_t range : kFixedRanges) WriteMsr(range, kReadAndWriteMemory);
    });
  }
  UnlockLegacyRegion(const UnlockLegacyRegion&) = delete;
  UnlockLegacyRegion& operator=(const UnlockLegacyRegion&) = delete;
  ~UnlockLegacyRegion() {
    WithRangesEditable([this] {
      for (size_t i = 0; i < saved_.size(); ++i) WriteMsr(kFixedRanges[i], saved_[i]);
    });
  }

 private:
  static constexpr uint32_t kSystemConfiguration = 0xC0010010;
  static constexpr uint64_t kFixedRangeMemoryBits = 3 << 18;
  static constexpr std::array<uint32_t, 4> kFixedRanges{0x26E, 0x26F, 0x26C, 0x26D};
  static constexpr uint64_t kReadAndWriteMemory = 0x1818181818181818;

  template <typename Edit>
  static void WithRangesEditable(Edit edit) {
    const uint64_t configuration = ReadMsr(kSystemConfiguration);
    WriteMsr(kSystemConfiguration, configuration | kFixedRangeMemoryBits);
    edit();
    WriteMsr(kSystemConfiguration, configuration);
  }

  std::array<uint64_t, 4> saved_{};
};

}  // namespace

void UpdateCsmFlags() {
  DeleteVariable(u"VgaNotFoundFlag", UVO_SETUP_VARIABLE_GUID);
  gCsmStateAtEntry = ReadStoredCsmState().value_or(kCsmOn);
  gCsmForced = ReadVariableAs<uint8_t>(u"ForceCsmEnable", UVO_SETUP_VARIABLE_GUID).has_value();
  DecideCsmAtNextSave();
}

void DecideCsmAtNextSave() {
  if (gCsmStateAtEntry && !gSaveWatch) {
    WatchProtocol(gSaveWatch, kBeforeSaveEventGuid, InitVendorDefaults);
  }
}

void CopyLegacyTablePointers() {
  constexpr size_t kAlignment = 16;
  constexpr size_t kAcpiRootSize = 36;
  constexpr size_t kSmbiosEntrySize = 31;
  constexpr char kUefiMark[] = "IFE$";

  const void* acpiRoot = FindSystemConfigTable(EFI_ACPI_TABLE_GUID);
  if (!acpiRoot) acpiRoot = FindSystemConfigTable(ACPI_TABLE_GUID);
  const auto* region = LocateProtocol<LegacyTableCopyProtocol>();
  if (!acpiRoot || !region || ReadVariable(u"Exitflag", LegacyTableCopyProtocol::kGuid)) return;

  LEGACY_COPY unused{};
  region->Copy(acpiRoot, kAlignment, kAcpiRootSize, &gAcpiRootCopy);
  region->Copy(kUefiMark, kAlignment, sizeof(kUefiMark), &unused);
  if (const void* smbios = FindSystemConfigTable(SMBIOS_TABLE_GUID))
    region->Copy(smbios, kAlignment, kSmbiosEntrySize, &unused);
}

void CopyLegacyShadowData() {
  if (gAcpiRootCopy.address == 0 || ReadStoredCsmState() != kCsmOn) return;
  const Buffer zeros = Buffer::Allocate(gAcpiRootCopy.length);
  const UnlockLegacyRegion unlocked;
  WritePhysicalMemory(gAcpiRootCopy.address, zeros.View());
}

void HandleLegacyBootCurrent() {
  if (!GetBbsInfo()) return;
  const auto current = ReadVariableAs<uint16_t>(u"BootCurrent", EFI_GLOBAL_VARIABLE);
  const BOOT_OPTION* option = current ? BootOptionByNumber(*current) : nullptr;
  if (!option || !option->IsBbs()) return;
  for (size_t device = 1; device < option->bbsDevices.size(); ++device) {
    if (auto* bios = LocateLegacyBios())
      bios->LegacyBoot(bios, AsDevicePath(option->Path()), 0, nullptr);
  }
}

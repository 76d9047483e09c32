#include "post/flow/setup_entry.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/base/text.h"
#include "engine/model/setup_data.h"
#include "platform/hw/hardware.h"
#include "platform/hw/io_ports.h"
#include "platform/protocols/sata_controller.h"
#include "platform/protocols/version_info.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/services.h"

namespace {

// Version, release, build and year, in the layout of the board's text.
constexpr std::string_view kFrameworkVersion = "2.17.1246 2019";

struct FORM_KEY {
  EFI_GUID formSet;
  EFI_FORM_ID formId;

  bool operator==(const FORM_KEY&) const = default;
};

// Forms that get no tab, and are not listed among those found at run time either.
constexpr FORM_KEY kUnlistedForms[] = {
    {SECURE_BOOT_SETUP_FORMSET_GUID, 10001},
    {SECURE_BOOT_SETUP_FORMSET_GUID, 10019},
    {"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid, 0},
};

constexpr uint8_t kCmosFlagsIndex = 0x84;
constexpr uint8_t kCmosFlagToClear = 0x02;

constexpr uint16_t kSettingsPreservationSupported = 0x0040;
constexpr uint16_t kSecurityEnabled = 0x0002;
constexpr uint16_t kSecurityLocked = 0x0004;

constexpr uint8_t kAtaSetFeatures = 0xEF;
constexpr uint8_t kDisableSataFeature = 0x90;
constexpr uint16_t kSettingsPreservation = 6;

// As many as one controller has ports. The list is the SATA driver's, and a damaged one must not
// hold up the reset.
constexpr size_t kMaxSataDevicesPerController = 32;

std::string_view GetVersionText() {
  const auto* board = LocateProtocol<VersionInfoProtocol>();
  const char* text = nullptr;
  size_t size = 0;
  const bool given = board &&
                     !IsError(board->GetItem(VersionInfoProtocol::kSetupVersion, &text, &size)) &&
                     text && size >= kFrameworkVersion.size();
  return given ? std::string_view(text, size) : kFrameworkVersion;
}

// Such a drive would stay unlocked through a warm reset.
bool PreservesUnlockedState(const SATA_DEVICE& device) {
  return device.identify[kIdentifySataCapabilitiesWord] != 0xFFFF &&
         (device.identify[kIdentifySataFeaturesWord] & kSettingsPreservationSupported) != 0 &&
         (device.identify[kIdentifySecurityWord] & (kSecurityEnabled | kSecurityLocked)) ==
             kSecurityEnabled;
}

}  // namespace

std::u16string FormatVersionLine(std::u16string_view format) {
  const std::string_view text = GetVersionText();
  // Read as hexadecimal, the digits come out of "%x" as they went in.
  const auto number = [text](size_t first, size_t count) {
    return ParseNumber(AsciiToWide(text.substr(first, count)), Radix::Hexadecimal);
  };
  return FormatText(format, number(0, 1), number(2, 2), number(5, 4), number(10, 4));
}

void UpdateSetupVersionString() {
  constexpr auto kId = static_cast<EFI_STRING_ID>(StringId::SetupVersion);
  for (const LANGUAGE_ENTRY& language : gLanguageTable) {
    const std::u16string format = GetHiiStringById(gHiiHandle, kId, language.code);
    const std::u16string line = FormatVersionLine(format);
    if (line != format) SetHiiStringInLanguage(gHiiHandle, kId, language.code, line);
  }
}

void MarkSetupEntryPages() {
  for (const auto& page : gPageList) {
    const FORM_KEY key = {GetPageFormSetId(*page).guid, page->formId};
    if (IsMainTabPage(*page)) page->parentPageId = kRootPageId;
    if (std::ranges::count(kUnlistedForms, key)) {
      page->dynamic = false;
      page->topLevel = true;
    }
  }
}

void ClearCmosFlag84() {
  WritePort8(kUpperCmosIndexPort, kCmosFlagsIndex);
  WritePort8(kUpperCmosDataPort, ReadPort8(kUpperCmosDataPort) & ~kCmosFlagToClear);
}

void SetSataDeviceFeatures() {
  ATA_COMMAND command{};
  command.command = kAtaSetFeatures;
  command.features = kDisableSataFeature;
  command.count = kSettingsPreservation;
  for (EFI_HANDLE handle : LocateHandles<SataControllerProtocol>()) {
    const auto* controller = HandleProtocol<SataControllerProtocol>(handle);
    if (!controller) continue;
    SATA_DEVICE* device = controller->devices;
    for (size_t walked = 0; device && walked < kMaxSataDevicesPerController; ++walked) {
      if (PreservesUnlockedState(*device)) controller->ExecuteNonDataCommand(device, &command);
      device = device->next;
    }
  }
}

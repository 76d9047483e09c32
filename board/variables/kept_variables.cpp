#include "board/variables/kept_variables.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/uefi/variables.h"

namespace board {
namespace {

// A kept variable lives in the host's store, under its own name and this GUID.
constexpr EFI_GUID kKeptVariableGuid = "B7C41E52-0F96-4D3A-8E27-5AC9D1F3608B"_guid;
constexpr std::u16string_view kKeptNames[] = {
    u"PlatformLangCodes", u"PlatformLang", u"OsIndicationsSupported",
    u"BootOptionSupport", u"Timeout",
};

// The languages of tools/hii_packages.py, and their ISO 639-2 codes in the same order.
constexpr char kLanguageCodes[] = "en-US;fr-FR;zh-TW;zh-CN;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kIsoLanguageCodes[] = "engfrazhozhojpndeusparuskor";
constexpr char kDefaultLanguage[] = "en-US";
constexpr size_t kIsoCodeLength = 3;
static_assert(std::ranges::count(kLanguageCodes, ';') + 1 ==
              (sizeof(kIsoLanguageCodes) - 1) / kIsoCodeLength);

// A Lang of three letters and its terminator, with room for a longer one of another host's.
constexpr size_t kLangSize = 16;

decltype(EFI_RUNTIME_SERVICES::GetVariable) gHostGetVariable;
decltype(EFI_RUNTIME_SERVICES::SetVariable) gHostSetVariable;
// Whether the host has taken the board's LangCodes, which the board then keeps beside the others.
bool gIsoCodesTaken;

const EFI_GUID* StoredGuid(const char16_t* name, const EFI_GUID* vendor) {
  if (!name || !vendor || *vendor != EFI_GLOBAL_VARIABLE) return vendor;
  const std::u16string_view key(name);
  const bool kept =
      std::ranges::count(kKeptNames, key) != 0 || (gIsoCodesTaken && key == u"LangCodes");
  return kept ? &kKeptVariableGuid : vendor;
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                       size_t* size, void* data) {
  return gHostGetVariable(name, StoredGuid(name, vendor), attributes, size, data);
}

// The host's Lang as its own services read it.
struct HOST_LANG {
  EFI_STATUS status = EFI_NOT_FOUND;
  uint32_t attributes = 0;
  size_t size = kLangSize;
  std::array<uint8_t, kLangSize> bytes{};

  bool operator==(const HOST_LANG&) const = default;
};

HOST_LANG ReadHostLang() {
  HOST_LANG lang;
  lang.status = gHostGetVariable(u"Lang", &EFI_GLOBAL_VARIABLE, &lang.attributes, &lang.size,
                                 lang.bytes.data());
  return lang;
}

// The host takes lists under any GUID, and so a stored PlatformLang: it makes its Lang the code at
// the language's place in the PlatformLangCodes last given, from the LangCodes last given. Without
// the board's LangCodes it reads past its own, so its Lang is put back as it was.
EFI_STATUS StorePlatformLanguage(const EFI_GUID* vendor, uint32_t attributes, size_t size,
                                 const void* data) {
  const HOST_LANG before = ReadHostLang();
  const EFI_STATUS status = gHostSetVariable(u"PlatformLang", vendor, attributes, size, data);
  if (before.status == EFI_SUCCESS && ReadHostLang() != before) {
    gHostSetVariable(u"Lang", &EFI_GLOBAL_VARIABLE, before.attributes, before.size,
                     before.bytes.data());
  }
  return status;
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                       size_t size, const void* data) {
  const EFI_GUID* stored = StoredGuid(name, vendor);
  if (!gIsoCodesTaken && stored != vendor && std::u16string_view(name) == u"PlatformLang") {
    return StorePlatformLanguage(stored, attributes, size, data);
  }
  return gHostSetVariable(name, stored, attributes, size, data);
}

// The operating system reclaims the board's memory, so it must get the host's own services.
void StepAside(EFI_EVENT, void*) {
  gRT->GetVariable = gHostGetVariable;
  gRT->SetVariable = gHostSetVariable;
  UpdateTableCrc(gRT->Hdr);
}

EFI_STATUS StepInFront() {
  EFI_EVENT event = nullptr;
  const EFI_STATUS status =
      gBS->CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_CALLBACK, StepAside, nullptr, &event);
  if (IsError(status)) return status;
  gHostGetVariable = std::exchange(gRT->GetVariable, GetVariable);
  gHostSetVariable = std::exchange(gRT->SetVariable, SetVariable);
  UpdateTableCrc(gRT->Hdr);
  return EFI_SUCCESS;
}

// LangCodes goes with PlatformLangCodes, so that a Lang derived from a PlatformLang names it. A
// host that protects the one protects the other, so the board's then goes under its own GUID.
EFI_STATUS PublishLanguageCodes(const EFI_GUID& isoVendor) {
  const EFI_STATUS status = WriteVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE,
                                          kVolatileRuntimeVariable, BytesOf(kLanguageCodes));
  if (IsError(status)) return status;
  gIsoCodesTaken = !IsError(
      WriteVariable(u"LangCodes", isoVendor, kVolatileRuntimeVariable, BytesOf(kIsoLanguageCodes)));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartKeptVariables() {
  if (IsError(PublishLanguageCodes(EFI_GLOBAL_VARIABLE))) {
    EFI_STATUS status = StepInFront();
    if (!IsError(status)) status = PublishLanguageCodes(kKeptVariableGuid);
    if (IsError(status)) return status;
  }
  if (ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE)) return EFI_SUCCESS;
  return WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable,
                       BytesOf(kDefaultLanguage));
}

}  // namespace board

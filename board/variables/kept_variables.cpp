#include "board/variables/kept_variables.h"

#include <algorithm>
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

// The languages of tools/hii_packages.py.
constexpr char kLanguageCodes[] = "en-US;fr-FR;zh-TW;zh-CN;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kDefaultLanguage[] = "en-US";

decltype(EFI_RUNTIME_SERVICES::GetVariable) gHostGetVariable;
decltype(EFI_RUNTIME_SERVICES::SetVariable) gHostSetVariable;

const EFI_GUID* StoredGuid(const char16_t* name, const EFI_GUID* vendor) {
  const bool kept = name && vendor && *vendor == EFI_GLOBAL_VARIABLE &&
                    std::count(std::begin(kKeptNames), std::end(kKeptNames), name) != 0;
  return kept ? &kKeptVariableGuid : vendor;
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                       size_t* size, void* data) {
  return gHostGetVariable(name, StoredGuid(name, vendor), attributes, size, data);
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                       size_t size, const void* data) {
  return gHostSetVariable(name, StoredGuid(name, vendor), attributes, size, data);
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

EFI_STATUS PublishLanguageCodes() {
  return WriteVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, kVolatileRuntimeVariable,
                       BytesOf(kLanguageCodes));
}

}  // namespace

EFI_STATUS StartKeptVariables() {
  if (IsError(PublishLanguageCodes())) {
    EFI_STATUS status = StepInFront();
    if (!IsError(status)) status = PublishLanguageCodes();
    if (IsError(status)) return status;
  }
  if (ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE)) return EFI_SUCCESS;
  return WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable,
                       BytesOf(kDefaultLanguage));
}

}  // namespace board

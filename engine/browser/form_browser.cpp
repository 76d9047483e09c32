#include "engine/browser/form_browser.h"

#include <algorithm>

#include "engine/base/config_strings.h"
#include "engine/base/text.h"
#include "engine/boot_options/boot_options.h"
#include "engine/callbacks/callback_context.h"
#include "engine/forms/form_packages.h"
#include "engine/forms/package_changes.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "engine/values/config_routing.h"
#include "engine/values/variable_cache.h"
#include "platform/uefi/services.h"

std::vector<EFI_HII_HANDLE> gSendFormHandles;
std::optional<EFI_GUID> gSendFormFormSetGuid;

namespace {

constexpr char16_t kPlaceholderHeader[] =
    u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

EFI_STATUS ShowForms(std::span<EFI_HII_HANDLE> handles, const EFI_GUID* formSetGuid) {
  PrepareSendFormConsole();
  std::vector<EFI_HII_HANDLE> withForms;
  for (EFI_HII_HANDLE handle : handles) {
    if (!std::ranges::count(withForms, handle) && ExportFormPackage(handle)) {
      withForms.push_back(handle);
    }
  }
  if (withForms.empty()) return EFI_NOT_FOUND;

  const ScopedValue shown(gSendFormHandles, withForms);
  const ScopedValue first(gSendFormFormSetGuid,
                          formSetGuid ? std::optional(*formSetGuid) : std::nullopt);
  if (!gVariableCache.Exists()) {
    FreeNvramCache();
    LoadVariableCache();
  }
  return RunSendFormSetup();
}

EFI_STATUS SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, size_t handleCount,
                    const EFI_GUID* formSetGuid, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                    EFI_BROWSER_ACTION_REQUEST*) {
  if (gSetupActive) {
    ShowNotice(u"SendForm Unsupported",
               u"SendForm Not suppored Nestedly or from Valid Setup Context!");
    return EFI_UNSUPPORTED;
  }
  const EFI_STATUS status = handles && handleCount != 0
                                ? ShowForms({handles, handleCount}, formSetGuid)
                                : EFI_INVALID_PARAMETER;
  ClearPackageNotifyQueue();
  FreeNvramCache();
  return status;
}

// Several drivers may declare the same varstore; the one being called means its own.
std::optional<uint32_t> FindBufferVarStore(const EFI_GUID& guid, const char16_t* name) {
  std::optional<uint32_t> found;
  for (uint32_t index = 0; name && index < gVariableList.size(); ++index) {
    const VARIABLE_INFO& variable = gVariableList[index];
    if (variable.kind != VarStoreKind::Buffer || variable.guid != guid || variable.name != name) {
      continue;
    }
    found = index;
    if (variable.hiiHandle == gCallbackContext.hiiHandle) break;
  }
  return found;
}

EFI_STATUS RetrieveData(const VARIABLE_INFO& variable, ByteView value, size_t& resultsSize,
                        char16_t* results) {
  std::u16string header;
  std::u16string response;
  EFI_STATUS status = GetConfigHeader(variable, header);
  if (IsError(status)) return status;
  status = ConvertBlockToConfig(AppendOffsetWidth(header, 0, variable.size), value, response);
  if (IsError(status)) return status;

  response.erase(0, header.size() + 1);
  const size_t needed = (response.size() + 1) * sizeof(char16_t);
  if (std::exchange(resultsSize, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::copy_n(response.c_str(), response.size() + 1, results);
  return EFI_SUCCESS;
}

// The number in the next element, when that has this label.
std::optional<std::u16string_view> TakeNumber(std::u16string_view& text,
                                              std::u16string_view label) {
  if (!text.starts_with(label)) return std::nullopt;
  const size_t end = std::min(text.find(u'&'), text.size());
  const std::u16string_view digits = text.substr(label.size(), end - label.size());
  text.remove_prefix(std::min(end + 1, text.size()));
  const auto isDigit = [](char16_t character) { return HexDigitValue(character).has_value(); };
  if (digits.empty() || !std::ranges::all_of(digits, isDigit)) return std::nullopt;
  return digits;
}

// Applies every OFFSET, WIDTH and VALUE. A header in front of them is passed over.
bool ApplyBlocks(std::u16string_view text, ByteSpan value) {
  const size_t first = text.find(u"OFFSET=");
  if (first == text.npos) return false;
  for (text.remove_prefix(first); !text.empty();) {
    const auto offsetDigits = TakeNumber(text, u"OFFSET=");
    const auto widthDigits = TakeNumber(text, u"WIDTH=");
    const auto valueDigits = TakeNumber(text, u"VALUE=");
    if (!offsetDigits || !widthDigits || !valueDigits) return false;
    const uint64_t offset = ParseNumber(*offsetDigits, Radix::Hexadecimal);
    const uint64_t width = ParseNumber(*widthDigits, Radix::Hexadecimal);
    const Buffer bytes = HexStringToBuffer(*valueDigits);
    if (!bytes || offset > value.size() || width > value.size() - offset) return false;
    std::ranges::fill(value.subspan(offset, width), 0);
    CopyBytes(value.subspan(offset, width), bytes.View());
  }
  return true;
}

EFI_STATUS StoreData(uint32_t index, Buffer& value, const char16_t* text) {
  if (!text || !ApplyBlocks(text, value.Span())) return EFI_INVALID_PARAMETER;
  if (index == kLegacyDevOrderVariable) {
    gCurrentBbsGroup = BootOptionByNumber(gCurrentBbsGroup ? gCurrentBbsGroup->number : 0);
    if (!gCurrentBbsGroup) return EFI_SUCCESS;
  }
  // The driver has worked on the cached bytes themselves, so there is nothing to convert.
  if (IsConvertedVariable(index)) return WriteCacheValue(gVariableCache, index, 0, value.View());
  return SetVariableValue(index, 0, value.size(), value.data());
}

EFI_STATUS BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, size_t* resultsSize,
                           char16_t* results, BOOLEAN retrieve, const EFI_GUID* variableGuid,
                           const char16_t* variableName) {
  if (!gInDriverCallback && !gConfigAccessActive) return EFI_UNSUPPORTED;
  if (!resultsSize || (*resultsSize != 0 && !results)) return EFI_INVALID_PARAMETER;
  const std::optional<uint32_t> index = variableGuid
                                            ? FindBufferVarStore(*variableGuid, variableName)
                                            : gCallbackContext.variableIndex;
  if (!index) return EFI_NOT_FOUND;
  const VARIABLE_INFO* variable = GetVariableRecord(*index);
  if (!variable) return EFI_SUCCESS;
  if (variable->kind == VarStoreKind::Efi) return EFI_INVALID_PARAMETER;

  Buffer value = GetVariableCacheCopy(*index);
  if (value.empty()) return EFI_SUCCESS;
  if (variable->kind == VarStoreKind::NameValue) return EFI_UNSUPPORTED;
  if (value.size() < variable->size && !value.Resize(variable->size)) return EFI_OUT_OF_RESOURCES;
  return retrieve ? RetrieveData(*variable, value.View(), *resultsSize, results)
                  : StoreData(*index, value, results);
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser{SendForm, BrowserCallback};

void RemoveOtherFormBrowsers() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
  if (handles.empty()) return;
  UninstallProtocol(handles.front(), HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front()));
}

EFI_STATUS SetBrowserVariable(ByteView block, const EFI_GUID* guid, const char16_t* name) {
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  if (!browser) return EFI_NOT_FOUND;
  size_t size = 0;
  EFI_STATUS status = browser->BrowserCallback(browser, &size, nullptr, true, guid, name);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  Buffer present = Buffer::Allocate(size + sizeof(char16_t));
  if (!present) return EFI_OUT_OF_RESOURCES;
  char16_t* text = present.As<char16_t>().data();
  status = browser->BrowserCallback(browser, &size, text, true, guid, name);
  if (IsError(status)) return status;

  std::u16string response;
  status = ConvertBlockToConfig(RemoveConfigValues(std::u16string(kPlaceholderHeader) + text),
                                block, response);
  if (IsError(status)) return status;
  size = (response.size() + 1) * sizeof(char16_t);
  return browser->BrowserCallback(browser, &size, response.data(), false, guid, name);
}

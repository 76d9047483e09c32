#include "engine/values/config_routing.h"

#include "engine/base/config_strings.h"
#include "engine/base/format_text.h"
#include "engine/base/hii_services.h"
#include "engine/callbacks/callback_context.h"
#include "engine/forms/form_packages.h"

namespace {

// A network driver's varstore that is never written.
constexpr EFI_GUID kUndiVarStoreGuid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;
constexpr char16_t kUndiVarStoreName[] = u"UndiNVData";

std::u16string BuildConfigHeader(const VARIABLE_INFO& variable, ByteView devicePath) {
  return u"GUID=" + BufferToConfigHex(BytesOf(variable.guid)) + u"&NAME=" +
         StringToConfigHex(variable.name) + u"&PATH=" + BufferToConfigHex(devicePath);
}

EFI_STATUS TakeResponse(EFI_STATUS status, char16_t* results, std::u16string& response) {
  if (IsError(status)) return status;
  const PoolPtr<char16_t> owned(results);
  response = results ? results : u"";
  return EFI_SUCCESS;
}

// Config routing cannot find the owner of a name, so a name/value request goes to the driver.
EFI_STATUS AskDriver(const VARIABLE_INFO& variable, const std::u16string& request,
                     std::u16string& response) {
  const ScopedValue context(gCallbackContext, {variable.hiiHandle, 0});
  const ScopedValue active(gConfigAccessActive, true);
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EFI_STATUS status = EFI_UNSUPPORTED;
  if (variable.kind != VarStoreKind::NameValue) {
    status =
        gHiiConfigRouting->ExtractConfig(gHiiConfigRouting, request.c_str(), &progress, &results);
  } else if (const auto* access = GetConfigAccess(variable.hiiHandle)) {
    status = access->ExtractConfig(access, request.c_str(), &progress, &results);
  }
  return TakeResponse(status, results, response);
}

// The name is only sought behind the header, whose own labels it may resemble.
EFI_STATUS ParseNameValueText(std::u16string_view response, std::u16string_view name, size_t width,
                              Buffer& value) {
  const size_t body = response.find(u'&', response.find(u"&PATH=") + 1);
  const auto text =
      body != response.npos ? FindConfigElement(response.substr(body + 1), name) : std::nullopt;
  if (!text) return EFI_NOT_FOUND;
  value = width <= sizeof(uint64_t) ? HexStringToBuffer(*text) : HexStringToWideBuffer(*text);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS GetConfigHeader(const VARIABLE_INFO& variable, std::u16string& header) {
  const ByteView devicePath = GetDriverDevicePath(variable.hiiHandle);
  if (devicePath.empty()) return EFI_NOT_FOUND;
  header = BuildConfigHeader(variable, devicePath);
  return EFI_SUCCESS;
}

std::u16string AppendOffsetWidth(const std::u16string& header, size_t offset, size_t width) {
  return header + FormatText(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

EFI_STATUS ValidateConfigResponse(std::u16string_view response, bool isNameValue) {
  constexpr std::u16string_view kLabels[] = {u"&NAME=", u"&PATH=", u"&OFFSET=", u"&WIDTH=",
                                             u"&VALUE="};
  constexpr size_t kHeaderLabels = 2;
  size_t at = response.starts_with(u"GUID=") ? 0 : response.npos;
  for (const auto label : std::span(kLabels, isNameValue ? kHeaderLabels : std::size(kLabels))) {
    at = response.find(label, at);
  }
  return at != response.npos ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ExtractVarstoreData(const VARIABLE_INFO& variable, size_t offset, size_t width,
                               Buffer& value) {
  const bool isNameValue = variable.kind == VarStoreKind::NameValue;
  const std::u16string name = variable.name;
  std::u16string header;
  std::u16string response;
  EFI_STATUS status = width != 0 ? GetConfigHeader(variable, header) : EFI_INVALID_PARAMETER;
  if (IsError(status)) return status;
  status = AskDriver(variable,
                     isNameValue ? header + u"&" + name : AppendOffsetWidth(header, offset, width),
                     response);
  if (!IsError(status)) status = ValidateConfigResponse(response, isNameValue);
  if (IsError(status)) return status;

  if (isNameValue) {
    status = ParseNameValueText(response, name, width, value);
  } else {
    value = HexStringToBuffer(*FindConfigElement(response, u"VALUE"));
  }
  if (!IsError(status) && !value.Resize(width)) status = EFI_OUT_OF_RESOURCES;
  return status;
}

EFI_STATUS RouteVarstoreData(const VARIABLE_INFO& variable, ByteView value) {
  if (variable.guid == kUndiVarStoreGuid && variable.name == kUndiVarStoreName) return EFI_SUCCESS;
  std::u16string header;
  if (const EFI_STATUS status = GetConfigHeader(variable, header); IsError(status)) return status;
  if (variable.kind == VarStoreKind::NameValue) {
    return RouteConfigString(header + u"&" + variable.name + u"=" + ValueToConfigHex(value) + u"&");
  }
  return RouteConfigString(AppendOffsetWidth(header, 0, value.size()) + u"&VALUE=" +
                           BufferToHexString(value));
}

EFI_STATUS RouteConfigString(const std::u16string& configuration) {
  const ScopedValue active(gConfigAccessActive, true);
  const char16_t* progress = nullptr;
  return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, configuration.c_str(), &progress);
}

EFI_STATUS ConvertBlockToConfig(const std::u16string& request, ByteView block,
                                std::u16string& response) {
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  const EFI_STATUS status = gHiiConfigRouting->BlockToConfig(
      gHiiConfigRouting, request.c_str(), block.data(), block.size(), &results, &progress);
  return TakeResponse(status, results, response);
}

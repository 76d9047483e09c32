#include "engine/values/variable_config_access.h"

#include <algorithm>

#include "engine/base/config_strings.h"
#include "engine/base/hii_services.h"
#include "engine/values/config_routing.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/variables.h"

namespace {

constexpr std::u16string_view kGuidLabel = u"GUID=";
constexpr std::u16string_view kNameLabel = u"&NAME=";
constexpr size_t kDigitsPerCharacter = 4;
constexpr size_t kMaxNameLength = 79;

struct VARIABLE_NAME {
  EFI_GUID vendor;
  std::u16string name;
};

// Moves `text` past what was understood.
std::optional<VARIABLE_NAME> ParseVariableName(std::u16string_view& text) {
  if (!text.starts_with(kGuidLabel)) return std::nullopt;
  text.remove_prefix(kGuidLabel.size());
  const Buffer guid = ConfigHexToBytes(text.substr(0, 2 * sizeof(EFI_GUID)));
  text.remove_prefix(std::min(text.size(), 2 * guid.size()));
  if (guid.size() != sizeof(EFI_GUID) || !text.starts_with(kNameLabel)) return std::nullopt;

  const std::u16string name = ConfigHexToName(text.substr(kNameLabel.size()));
  const std::u16string_view rest =
      text.substr(kNameLabel.size() + kDigitsPerCharacter * name.size());
  if (name.size() > kMaxNameLength || !rest.starts_with(u'&')) return std::nullopt;
  text = rest;
  return VARIABLE_NAME{ReadAt<EFI_GUID>(guid.View(), 0), name};
}

EFI_STATUS VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                                 const char16_t** progress, char16_t** results) {
  *progress = request;
  if (!request) return EFI_INVALID_PARAMETER;
  std::u16string_view text = request;
  const std::optional<VARIABLE_NAME> variable = ParseVariableName(text);
  if (!variable) {
    *progress = text.data();
    return EFI_INVALID_PARAMETER;
  }
  Buffer value;
  EFI_STATUS status = GetVariableGrow(variable->name.c_str(), variable->vendor, nullptr, value);
  if (IsError(status)) return status;

  text.remove_prefix(std::min(text.size(), text.find(u'&', 1)));  // the path
  *progress = text.data();
  if (text.starts_with(u"&OFFSET=")) {
    return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request, value.data(), value.size(),
                                            results, progress);
  }
  if (!text.empty()) return EFI_INVALID_PARAMETER;
  const std::u16string whole = AppendOffsetWidth(request, 0, value.size());
  const char16_t* progressInWhole = nullptr;
  return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, whole.c_str(), value.data(),
                                          value.size(), results, &progressInWhole);
}

// Grows the block until it holds all that the configuration names.
EFI_STATUS ApplyConfig(const char16_t* configuration, Buffer& block, const char16_t** progress) {
  while (true) {
    size_t size = block.size();
    const EFI_STATUS status = gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration,
                                                               block.data(), &size, progress);
    const bool needsRoom = status == EFI_DEVICE_ERROR || status == EFI_BUFFER_TOO_SMALL ||
                           (status == EFI_INVALID_PARAMETER && block.empty());
    if (!needsRoom || size <= block.size()) return status;
    if (!block.Resize(size)) return EFI_OUT_OF_RESOURCES;
  }
}

EFI_STATUS VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                               const char16_t** progress) {
  *progress = configuration;
  if (!configuration) return EFI_INVALID_PARAMETER;
  std::u16string_view text = configuration;
  const std::optional<VARIABLE_NAME> variable = ParseVariableName(text);
  if (!variable) {
    *progress = text.data();
    return EFI_INVALID_PARAMETER;
  }
  if (!ConfigPathToHandle(configuration)) return EFI_NOT_FOUND;

  uint32_t attributes = 0;
  Buffer block = ReadVariable(variable->name.c_str(), variable->vendor, &attributes);
  if (block.empty()) attributes = kStoredVariable;
  const EFI_STATUS status = ApplyConfig(configuration, block, progress);
  if (IsError(status)) return status;
  return WriteVariable(variable->name.c_str(), variable->vendor, attributes, block.View());
}

EFI_STATUS RefuseCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION,
                          EFI_QUESTION_ID, uint8_t, EFI_IFR_TYPE_VALUE*,
                          EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;
}

}  // namespace

const EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess{VariableExtractConfig,
                                                           VariableRouteConfig, RefuseCallback};

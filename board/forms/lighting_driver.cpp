#include "board/forms/lighting_driver.h"

#include <charconv>

#include "board/forms/compiled_forms.h"
#include "board/forms/form_driver.h"
#include "board/forms/question_ids.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr EFI_GUID kLightingGuid = "8F27D4A1-63BE-4C09-B7E5-1A94C60D38F7"_guid;
constexpr char16_t kSettingsVariable[] = u"Lighting";

// The one entry of the name/value store, as it stands in a configuration string.
constexpr std::u16string_view kFadeTimeElement = u"&FadeTime";
constexpr char16_t kFadeTimeVariable[] = u"LightingFadeTime";
constexpr uint8_t kFactoryFadeTime = 5;

FormDriver gForms;
EFI_HII_CONFIG_ROUTING_PROTOCOL* gRouting;
unsigned gTestsPassed;

EFI_STATUS ExtractFadeTime(std::u16string_view request, char16_t** results) {
  const auto seconds =
      ReadVariableAs<uint8_t>(kFadeTimeVariable, kLightingGuid).value_or(kFactoryFadeTime);
  const std::u16string answer =
      std::u16string(request) + Widen(AsciiPrint("=%02x", seconds)) + u'\0';
  *results = reinterpret_cast<char16_t*>(Buffer::Copy(BytesOfRange(answer)).Release());
  return *results ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS RouteFadeTime(std::u16string_view assignment) {
  const std::string text(assignment.begin(), assignment.end());
  uint8_t seconds = 0;
  if (!text.starts_with('=') ||
      std::from_chars(&text[1], text.data() + text.size(), seconds, 16).ec != std::errc()) {
    return EFI_INVALID_PARAMETER;
  }
  return WriteVariable(kFadeTimeVariable, kLightingGuid, kStoredVariable, BytesOf(seconds));
}

EFI_STATUS ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                         const char16_t** progress, char16_t** results) {
  *progress = request;
  if (!request) return EFI_NOT_FOUND;
  const std::u16string_view text = request;
  *progress = text.end();
  if (text.ends_with(kFadeTimeElement)) return ExtractFadeTime(text, results);

  const Buffer settings = ReadVariable(kSettingsVariable, kLightingGuid);
  std::u16string blocks(text);
  if (text.find(u"&OFFSET=") == text.npos)
    blocks += Widen(AsciiPrint("&OFFSET=0&WIDTH=%x", settings.size()));
  const char16_t* ignored = nullptr;
  return gRouting->BlockToConfig(gRouting, blocks.c_str(), settings.data(), settings.size(),
                                 results, &ignored);
}

EFI_STATUS RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                       const char16_t** progress) {
  const std::u16string_view text = configuration;
  *progress = text.end();
  if (const size_t at = text.find(kFadeTimeElement); at != text.npos) {
    return RouteFadeTime(text.substr(at + kFadeTimeElement.size()));
  }

  Buffer settings = ReadVariable(kSettingsVariable, kLightingGuid);
  size_t size = settings.size();
  const EFI_STATUS status =
      gRouting->ConfigToBlock(gRouting, configuration, settings.data(), &size, progress);
  if (IsError(status)) return status;
  return WriteVariable(kSettingsVariable, kLightingGuid, kStoredVariable, settings.View());
}

EFI_STATUS RunSelfTest() {
  gForms.PrintText(FormText::LightingTestCount, "%u", ++gTestsPassed);
  DebugPrint("lighting: self-test %u passed\n", gTestsPassed);
  return gForms.ReplaceForms(GetTestedLightingPackages());
}

EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                    EFI_QUESTION_ID id, uint8_t, EFI_IFR_TYPE_VALUE* value,
                    EFI_BROWSER_ACTION_REQUEST*) {
  if (action == EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (FormQuestion{id} == FormQuestion::LightingSelfTest) return RunSelfTest();
  // A real controller would show the effect at once, before it is saved.
  DebugPrint("lighting: effect %u\n", value->u8);
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gAccess{ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_STATUS StartLightingDriver() {
  gRouting = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  return gRouting ? gForms.Start(GetLightingPackages(), &gAccess) : EFI_NOT_FOUND;
}

}  // namespace board

#include "board/forms/setup_forms.h"

#include <vector>

#include "board/forms/compiled_forms.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr EFI_GUID kDriverHealthCountGuid = "7A41C9E2-D350-48B7-9F6C-0E52B8A1D734"_guid;

FormDriver gForms;
std::vector<std::pair<FormQuestion, QuestionHandler>> gHandlers;

// All values of these forms are plain variables, which the setup driver handles itself.
EFI_HII_CONFIG_ACCESS_PROTOCOL gAccess{
    .ExtractConfig =
        [](auto*, const char16_t* request, const char16_t** progress, char16_t**) {
          *progress = request;
          return EFI_NOT_FOUND;
        },
    .RouteConfig =
        [](auto*, const char16_t* configuration, const char16_t** progress) {
          *progress = configuration;
          return EFI_NOT_FOUND;
        },
    .Callback =
        [](auto*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID id, uint8_t, EFI_IFR_TYPE_VALUE* value,
           EFI_BROWSER_ACTION_REQUEST*) {
          for (const auto& [question, handler] : gHandlers) {
            if (question == FormQuestion{id}) return handler(question, action, value);
          }
          return EFI_UNSUPPORTED;
        },
};

void CreateMissingVariables() {
  for (ByteReader in(GetFactoryVariables()); !in.AtEnd();) {
    const auto vendor = in.Read<EFI_GUID>();
    const uint32_t attributes = in.U32();
    const std::u16string name = in.Utf16Z();
    const ByteView value = in.Bytes(in.U32());
    // A value of another size was written by another version of the firmware, or damaged.
    if (ReadVariable(name.c_str(), vendor).size() != value.size()) {
      WriteVariable(name.c_str(), vendor, attributes, value);
    }
  }
}

// The Driver Health page has one row for each.
void CountHealthDrivers(EFI_EVENT, void*) {
  const HANDLE_SEARCH drivers = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>();
  if (drivers.Failed()) return;  // the count of the last time stands
  const uint16_t count = drivers.size();
  WriteVariable(u"DriverHealthCount", kDriverHealthCountGuid, kVolatileVariable, BytesOf(count));
}

}  // namespace

EFI_STATUS StartSetupForms() {
  CreateMissingVariables();
  EFI_EVENT arrival = nullptr;
  WatchProtocol(arrival, EFI_DRIVER_HEALTH_PROTOCOL::kGuid, CountHealthDrivers);
  CountHealthDrivers(arrival, nullptr);
  return gForms.Start(GetSetupPackages(), &gAccess);
}

const FormDriver& GetSetupForms() { return gForms; }

void OnFormQuestion(FormQuestion question, QuestionHandler handler) {
  gHandlers.emplace_back(question, handler);
}

}  // namespace board

#include "platform/protocols/setup_extension.h"

#include "platform/uefi/services.h"
#include "tests/pages/setup_test.h"

namespace {

constexpr EFI_GUID kSetupGuid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;
constexpr size_t kThrottleTemperature = 103;

using SetupExtension = SetupTest;

TEST_F(SetupExtension, AnotherDriverEditsTheVeryBytesThatSetupShows) {
  StartSetup();
  const auto* extension = LocateProtocol<SetupExtensionProtocol>();
  void* setup = nullptr;
  size_t size = 0;
  EXPECT_EQ(extension->FindSetupVariable(u"Nothing", &kSetupGuid, &setup, &size), EFI_NOT_FOUND);
  ASSERT_EQ(extension->FindSetupVariable(u"Setup", &kSetupGuid, &setup, &size), EFI_SUCCESS);

  SETUP_DATA_POINTERS data{};
  extension->GetSetupData(&data);
  const auto* first = reinterpret_cast<const SETUP_VARIABLE_RECORD*>(
      reinterpret_cast<const uint8_t*>(data.variables) + data.variables[1]);
  EXPECT_EQ(std::u16string(first->name), u"Setup");
  EXPECT_EQ(data.values[0].buffer, setup);
  EXPECT_EQ(data.values[0].size, size);

  data.values[0].buffer[kThrottleTemperature] = 77;
  OpenForm("Advanced", {"CPU Configuration"});
  EXPECT_EQ(RowValue("Throttle Temperature (°C)"), "77");
  extension->LoadStandardDefaults();
  extension->GetSetupData(&data);
  EXPECT_EQ(data.values[0].buffer[kThrottleTemperature], 90);
}

TEST_F(SetupExtension, RefusesNullPointersFromAnotherDriver) {
  StartSetup();
  const auto* extension = LocateProtocol<SetupExtensionProtocol>();
  void* buffer = nullptr;
  size_t size = 0;
  EXPECT_EQ(extension->GetSetupData(nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(extension->GetSetupVariable(0, nullptr), nullptr);
  EXPECT_EQ(extension->ShowHiiMessageBox(nullptr, 1), SetupExtensionProtocol::kMessageBoxFailed);
  const std::tuple<const char16_t*, const EFI_GUID*, void**, size_t*> finds[] = {
      {nullptr, &kSetupGuid, &buffer, &size},
      {u"Setup", nullptr, &buffer, &size},
      {u"Setup", &kSetupGuid, nullptr, &size},
      {u"Setup", &kSetupGuid, &buffer, nullptr},
  };
  for (const auto& [name, guid, to, sizeTo] : finds)
    EXPECT_EQ(extension->FindSetupVariable(name, guid, to, sizeTo), EFI_INVALID_PARAMETER);
  EXPECT_EQ(buffer, nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/forms/page_builder.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_data.h"
#include "pages/board_hooks/legacy_support.h"
#include "pages/board_hooks/notifications.h"
#include "pages/board_hooks/security_state.h"
#include "pages/board_hooks/signature_lists.h"
#include "pages/extension/edited_variables.h"
#include "platform/protocols/board_hooks.h"
#include "platform/protocols/boot_variables.h"
#include "platform/protocols/commit_events.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/events.h"
#include "platform/uefi/secure_boot.h"
#include "platform/uefi/variables.h"
#include "tests/pages/setup_test.h"
#include "tests/sim/fixture.h"

namespace {

using namespace sim::key;

class BoardHooks : public sim::FirmwareTest {
 protected:
  void SetUp() override { ASSERT_EQ(machine.StartBoard(), EFI_SUCCESS); }

  template <typename Protocol>
  void Replace(Protocol* protocol) {
    machine.handles.Remove(Protocol::kGuid);
    machine.handles.Install(protocol);
  }

  void StoreCsmState(uint8_t state) {
    sim::Bytes setup = machine.variables.Get(kSetupVariableName, UVO_SETUP_VARIABLE_GUID);
    setup[SetupByte::kCsmState] = state;
    machine.variables.Set(kSetupVariableName, UVO_SETUP_VARIABLE_GUID, setup);
  }
};

sim::Bytes MakeList(std::string_view certificate, uint32_t signatureSize = 0,
                    const EFI_GUID& type = EFI_CERT_X509_GUID, uint32_t headerSize = 0) {
  const uint32_t size = sizeof(EFI_GUID) + certificate.size();
  return sim::Pack(type, uint32_t{sizeof(EFI_SIGNATURE_LIST)} + size, headerSize,
                   signatureSize ? signatureSize : size, EFI_GUID{}, certificate);
}

TEST(SignatureLists, MalformedOnesAreRefused) {
  const std::string certificate(40, 'c');
  EXPECT_EQ(CheckSignatureList(sim::Pack(MakeList(certificate), MakeList(certificate, 20), "tail")),
            4u);
  for (const sim::Bytes& lists :
       {sim::Bytes(), MakeList(""), MakeList(certificate, 0, EFI_GUID{}),
        MakeList(certificate, 0, EFI_CERT_X509_GUID, 4), MakeList(std::string(0x20000, 'c'))}) {
    EXPECT_FALSE(CheckSignatureList(lists));
  }
}

TEST_F(BoardHooks, EachKeyIsComparedWithItsDefault) {
  ASSERT_EQ(BuildSetupPages(), EFI_SUCCESS);
  const sim::Bytes factory = MakeList(std::string(40, 'f'));
  const auto set = [&](const char16_t* name, const EFI_GUID& guid, const sim::Bytes& lists) {
    machine.variables.Set(name, guid, lists);
  };
  for (const char16_t* name : {u"PKDefault", u"dbDefault", u"dbrDefault"})
    set(name, EFI_GLOBAL_VARIABLE, factory);
  set(u"PK", EFI_GLOBAL_VARIABLE, factory);
  set(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, sim::Pack(MakeList(std::string(50, 'o')), factory));
  // The default is longer than what is left at the last list, and a signature claims 4 GB.
  set(u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID,
      sim::Pack(MakeList(std::string(60, 'o'), UINT32_MAX), MakeList("x")));
  set(u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID, MakeList("Zelt test certificate: do not ship"));
  SyncSecureBootKeys();
  const sim::Bytes states{0, 4, 1, 3, 0, 2};
  EXPECT_EQ(machine.variables.Get(u"SecureVarPresent", SECURE_BOOT_SETUP_FORMSET_GUID), states);
  EXPECT_EQ(sim::ToBytes(FindSetupVariable(u"SecureVarPresent", SECURE_BOOT_SETUP_FORMSET_GUID)),
            states);

  set(u"KEK", EFI_GLOBAL_VARIABLE, MakeList(""));
  machine.variables.Erase(u"PK", EFI_GLOBAL_VARIABLE);
  SyncSecureBootKeys();
  EXPECT_EQ(machine.variables.Get(u"SecureVarPresent", SECURE_BOOT_SETUP_FORMSET_GUID), states);
}

// What the host firmware holds, and what an earlier firmware left in `SecureBootSetup`.
struct HOST_SECURE_BOOT {
  bool keys;
  uint8_t secureBoot;
  uint8_t storedSwitch;
  // Secure Boot, Platform Key, Key Exchange Keys, Authorized Signatures, Forbidden Signatures.
  std::vector<std::string> shown;
  long switchWrites;
};

class SecureBootPage : public SetupTest, public testing::WithParamInterface<HOST_SECURE_BOOT> {
 protected:
  // As a host keeps them: authenticated key variables, and `SecureBoot`, which only it may set.
  void SetUp() override {
    constexpr uint32_t kAuthenticated =
        kStoredRuntimeVariable | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;
    const auto key = [&](const char16_t* name, const EFI_GUID& guid, const sim::Bytes& lists) {
      machine.variables.Set(name, guid, lists, kAuthenticated);
      machine.variables.RefuseWrites(name, EFI_SECURITY_VIOLATION);
    };
    if (GetParam().keys) {
      const sim::Bytes factory = MakeList(std::string(40, 'f'));
      for (const char16_t* name : {u"PKDefault", u"dbDefault"})
        machine.variables.Set(name, EFI_GLOBAL_VARIABLE, factory, kVolatileRuntimeVariable);
      key(u"PK", EFI_GLOBAL_VARIABLE, factory);
      key(u"KEK", EFI_GLOBAL_VARIABLE, MakeList("Zelt test certificate: do not ship"));
      key(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID,
          sim::Pack(factory, MakeList(std::string(50, 'o'))));
      key(u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID,
          MakeList(std::string(32, 'h'), 0, EFI_CERT_SHA256_GUID));
    }
    machine.variables.Set(u"SecureBoot", EFI_GLOBAL_VARIABLE, {GetParam().secureBoot},
                          kVolatileRuntimeVariable);
    machine.variables.RefuseWrites(u"SecureBoot");
    machine.variables.Set(u"SecureBootSetup", SECURE_BOOT_SETUP_FORMSET_GUID,
                          sim::Pack(GetParam().storedSwitch, std::array<uint8_t, 7>{}),
                          kStoredVariable);
  }

  static Texts Shown() {
    return {RowValue("Secure Boot"), RowValue("Platform Key"), RowValue("Key Exchange Keys"),
            RowValue("Authorized Signatures"), RowValue("Forbidden Signatures")};
  }
};

TEST_P(SecureBootPage, TheFirstVisitShowsWhatTheHostHoldsAndEnforces) {
  StartSetup();
  OpenForm("Boot", {"Secure Boot"});
  EXPECT_EQ(Shown(), GetParam().shown);
  EXPECT_EQ(std::ranges::count(machine.variables.writes, u"SecureBootSetup"),
            GetParam().switchWrites);
  EXPECT_EQ(machine.variables.Find(u"SecureVarPresent", SECURE_BOOT_SETUP_FORMSET_GUID)->attributes,
            kVolatileVariable);

  // Setup works the keys out alike when it loads the previous values or the defaults, and has no
  // default for what only the host decides.
  for (const sim::Key key : {F2, F5}) {
    machine.Press({key, Enter});
    Wait();
    EXPECT_EQ(Shown(), GetParam().shown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, SecureBootPage,
    testing::Values(
        HOST_SECURE_BOOT{
            true, 1, 0, {"Enabled", "Factory", "Test Key", "Factory and Custom", "Custom"}, 1},
        HOST_SECURE_BOOT{
            true, 1, 1, {"Enabled", "Factory", "Test Key", "Factory and Custom", "Custom"}, 0},
        HOST_SECURE_BOOT{false, 0, 1, {"Disabled", "None", "None", "None", "None"}, 1}));

TEST_F(BoardHooks, TheSaveWorksOutTheCsmState) {
  machine.variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, {1, 0});
  const auto enterAndSave = [] {
    UpdateCsmFlags();
    SignalProtocolEvent(kBeforeSaveEventGuid);
    return GetSetupByte(SetupByte::kCsmState);
  };
  FindSetupVariable(u"SecureBootSetup", SECURE_BOOT_SETUP_FORMSET_GUID)[0] = 1;
  EXPECT_EQ(enterAndSave(), 2);
  EXPECT_EQ(sim::ToBytes(GetEditedSetup().subspan(SetupByte::kCsmBootDevices, 5)),
            (sim::Bytes{0, 5, 5, 2, 5}));
  EXPECT_TRUE(machine.variables.Has(u"DefaultBootOrder", kDefaultBootOrderGuid));

  StoreCsmState(2);
  GetEditedSetup()[SetupByte::kCsmChoice] = 1;
  EXPECT_EQ(enterAndSave(), 1);
  EXPECT_FALSE(machine.variables.Has(u"DefaultBootOrder", kDefaultBootOrderGuid));
}

TEST_F(BoardHooks, ALegacyBootErasesTheAcpiCopyWithTheRegionUnlocked) {
  constexpr uint32_t kSystemConfiguration = 0xC0010010;
  constexpr uint64_t kCopyAddress = 0xF0000;
  static std::vector<size_t> copied;
  static LegacyTableCopyProtocol region{
      .Copy = [](const void*, size_t, size_t size, LEGACY_COPY* copy) {
        copied.push_back(size);
        *copy = {kCopyAddress, size};
        return EFI_SUCCESS;
      }};
  Replace(&region);
  char table[36] = {};
  gBS->InstallConfigurationTable(&ACPI_TABLE_GUID, table);
  gBS->InstallConfigurationTable(&SMBIOS_TABLE_GUID, table);
  CopyLegacyTablePointers();
  EXPECT_EQ(copied, (std::vector<size_t>{36, 5, 31}));

  machine.hardware.msrs = {{kSystemConfiguration, 0x11}, {0x26E, 0x0505}};
  machine.hardware.memory = {{kCopyAddress + 35, 0xAA}, {kCopyAddress + 36, 0xBB}};
  CopyLegacyShadowData();
  EXPECT_EQ(machine.hardware.WritesTo(sim::Space::Msr, kSystemConfiguration),
            (std::vector<uint64_t>{0xC0011, 0x11, 0xC0011, 0x11}));
  EXPECT_EQ(machine.hardware.WritesTo(sim::Space::Msr, 0x26E),
            (std::vector<uint64_t>{0x1818181818181818, 0x0505}));
  EXPECT_EQ(machine.hardware.memory[kCopyAddress + 35], 0);
  EXPECT_EQ(machine.hardware.memory[kCopyAddress + 36], 0xBB);
}

TEST_F(BoardHooks, TheTpmFactsGoIntoSetup) {
  auto& facts = LocateProtocol<PcrBitmapProviderProtocol>()->bytes;
  facts[19] = 7;
  facts[24] = 0x12;
  machine.variables.Set(u"PCRBitmap", PCR_BITMAP_VARIABLE_GUID, {0x06, 0, 0, 0});
  machine.hardware.memory[0xFED40000] = 0xFF;
  GetEditedSetup()[SetupByte::kTpmEnabled] = 1;
  UpdatePcrBitmap();
  EXPECT_EQ(GetSetupByte(20), 7);
  EXPECT_EQ(GetSetupByte(SetupByte::kTpmAbsent), 1);
  EXPECT_EQ(sim::ToBytes(GetEditedSetup().subspan(28, 10)),
            (sim::Bytes{0, 2, 4, 0, 0, 0, 2, 0, 0, 1}));
}

TEST_F(BoardHooks, ARequestedBootManagerStartsFromFixedDisksOnlyAndARefusedOneIsUnloaded) {
  static SetupEnterNotifyProtocol wish{.MayStartOsBootManager = []() -> BOOLEAN { return true; },
                                       .GetOsBootManagerRequest =
                                           [](OS_BOOT_MANAGER_REQUEST* request) {
                                             *request = {1, u"System"};
                                           }};
  Replace(&wish);
  constexpr char16_t kPath[] = u"\\EFI\\System\\Boot\\bootmgfw.efi";
  machine.AddUsbDrive().AddFile(kPath, machine.images.RegisterApplication("removable"));
  machine.AddSataDrive().AddFile(
      kPath,
      machine.images.Register({.entry = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; },
                               .name = "unsigned",
                               .signatureCheck = EFI_SECURITY_VIOLATION}));
  machine.AddSataDrive().AddFile(kPath, machine.images.RegisterApplication("fixed"));
  machine.images.launches.clear();
  const size_t loaded = machine.images.LoadedCount();
  CheckOsBootManagerPath();
  EXPECT_EQ(machine.images.LaunchedNames(), std::vector<std::string>{"fixed"});
  EXPECT_EQ(machine.images.LoadedCount(), loaded);
}

TEST_F(BoardHooks, SavesAreCountedAndAResetRequestIsHonouredOnce) {
  RunHook(HookAfterSaveChanges);
  RunHook(HookAfterSaveChanges);
  EXPECT_EQ(ReadVariableAs<uint32_t>(u"SetUpdateCountVar", SET_UPDATE_COUNT_VARIABLE_GUID), 2u);

  EXPECT_EQ(machine.Run(ResetOnRequest), sim::RunState::Idle);
  auto* request = LocateProtocol<ResetRequestProtocol>();
  request->requested = 1;
  EXPECT_EQ(machine.Run(ResetOnRequest), sim::RunState::Reset);
  EXPECT_EQ(request->requested, 0);
}

}  // namespace

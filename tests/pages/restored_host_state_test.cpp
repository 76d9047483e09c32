// User defaults restored, or a profile loaded, onto a machine whose host has changed since they
// were kept: what the board works out of the host is that of now, and the user's own choices come
// back.
#include <map>
#include <string>
#include <vector>

#include "platform/protocols/board_hooks.h"
#include "platform/protocols/secure_boot_keys.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variables.h"
#include "tests/pages/changed_settings.h"
#include "tests/pages/setup_test.h"
#include "tests/pages/user_profile_steps.h"

namespace {

using sim::key::F5;
using testing::ElementsAre;

class RestoredHostState : public SetupTest {
 protected:
  // As a host does at each boot: `SecureBoot` says whether it enforces Secure Boot, and only the
  // host may write it.
  void PowerOn(uint8_t secureBoot) {
    machine.variables.Set(u"SecureBoot", EFI_GLOBAL_VARIABLE, {secureBoot},
                          kVolatileRuntimeVariable);
    machine.variables.RefuseWrites(u"SecureBoot");
    StartSetup();
  }
  // The Boot tab comes back to the form that was last open in it, so each visit leaves its form for
  // the tab's list again.
  void ChooseLaunchCsm(std::string_view choice) {
    OpenForm("Boot", {"Compatibility Support Module"});
    Choose("Launch CSM", choice);
    LeaveForm();
  }
  std::string ShownOnBootForm(std::string_view form, std::string_view row) {
    OpenForm("Boot", {form});
    const std::string value = RowValue(row);
    LeaveForm();
    return value;
  }
  void LeaveForm() {
    machine.Press(sim::key::Esc);
    Wait();
  }
  // The store as it is before the restore is kept as `before`.
  void Restore() {
    before = machine.variables.All();
    ConfirmExitItem("Restore User Defaults");
  }
  // What the save after the restore stored otherwise than the store held before the restore.
  std::vector<std::string> Changed() const { return machine.variables.ChangedSince(before); }
  uint8_t StoredSetupByte(size_t offset) const {
    return machine.variables.Get(kSetupVariableName, UVO_SETUP_VARIABLE_GUID).at(offset);
  }
  uint8_t StoredEnforcement() const {
    return machine.variables.Get(kSecureBootSetupVariable, SECURE_BOOT_SETUP_FORMSET_GUID).at(0);
  }

  std::vector<sim::Variable> before;
};

struct HOST_CHANGE {
  const char* name;
  uint8_t keptWith;       // the host's `SecureBoot` when the defaults were kept
  uint8_t now;            // and at this boot
  const char* launchCsm;  // the user's choice, kept with the defaults
  bool savedFirst;        // this visit saves before it restores
  const char* shown;      // Boot > Secure Boot after the restore
  uint8_t csmState;       // what the save stores as the firmware's CSM decision
};

void PrintTo(const HOST_CHANGE& change, std::ostream* out) { *out << change.name; }

class HostChanges : public RestoredHostState, public testing::WithParamInterface<HOST_CHANGE> {};

// The save after the restore stores exactly what the same save without the restore stores; the
// choice of Launch CSM, changed but not saved before the restore, comes back with the defaults.
TEST_P(HostChanges, TheRestoreKeepsWhatTheHostEnforcesNow) {
  const HOST_CHANGE& change = GetParam();
  InEarlierBoot([&] {
    PowerOn(change.keptWith);
    ChooseLaunchCsm(change.launchCsm);
    ConfirmExitItem("Save Changes");
    ConfirmExitItem("Save as User Defaults");
  });
  if (!change.savedFirst) {
    InEarlierBoot([&] {
      PowerOn(change.now);
      ConfirmExitItem("Save Changes");
    });
  }
  PowerOn(change.now);
  if (change.savedFirst) ConfirmExitItem("Save Changes");
  // Changed, but not saved.
  ChooseLaunchCsm(std::string_view(change.launchCsm) == "Disabled" ? "Auto" : "Disabled");
  Restore();
  EXPECT_EQ(ShownOnBootForm("Secure Boot", "Secure Boot"), change.shown);
  EXPECT_EQ(ShownOnBootForm("Compatibility Support Module", "Launch CSM"), change.launchCsm);
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(StoredEnforcement(), change.now);
  EXPECT_EQ(StoredSetupByte(SetupByte::kCsmState), change.csmState);
  EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar"));
}

constexpr uint8_t kCsmOn = 1;
constexpr uint8_t kCsmOff = 2;

INSTANTIATE_TEST_SUITE_P(
    All, HostChanges,
    testing::Values(
        HOST_CHANGE{"EnforcedSinceKept", 0, 1, "Auto", false, "Enabled", kCsmOff},
        HOST_CHANGE{"NoLongerEnforced", 1, 0, "Auto", false, "Disabled", kCsmOn},
        HOST_CHANGE{"EnforcedSinceKeptAfterASave", 0, 1, "Auto", true, "Enabled", kCsmOff},
        HOST_CHANGE{"NoLongerEnforcedAfterASave", 1, 0, "Auto", true, "Disabled", kCsmOn},
        // The user's own choice outweighs what the firmware would decide.
        HOST_CHANGE{"EnforcedSinceKeptWithCsmChosen", 0, 1, "Enabled", false, "Enabled", kCsmOn}),
    [](const auto& info) { return std::string(info.param.name); });

// Defaults kept on a machine without a TPM, restored now that one answers: Setup holds what the
// TPM's driver finds now, as after F5.
TEST_F(RestoredHostState, TheRestoreKeepsTheTpmOfNow) {
  InEarlierBoot([&] {
    PowerOn(0);
    ConfirmExitItem("Save Changes");
    ConfirmExitItem("Save as User Defaults");
  });
  constexpr uint8_t kSha256AndSha384 = 0x06;
  machine.variables.Set(u"PCRBitmap", PCR_BITMAP_VARIABLE_GUID, {kSha256AndSha384, 0, 0, 0});
  const auto tpmAnswers = [] {
    auto& facts = LocateProtocol<PcrBitmapProviderProtocol>()->bytes;
    facts[3] = 1;
    facts[19] = 7;
    facts[24] = 0x13;
  };
  InEarlierBoot([&] {
    PowerOn(0);
    tpmAnswers();
    Confirm(F5);
    ConfirmExitItem("Save Changes");
  });
  // The bytes that those facts go to, and what they make of them.
  constexpr size_t kFactBytes[] = {17, 20, 29, 30, 33, 34, 37};
  const auto storedTpmFacts = [&] {
    sim::Bytes facts;
    for (const size_t offset : kFactBytes) facts.push_back(StoredSetupByte(offset));
    return facts;
  };
  const sim::Bytes todays{1, 7, 2, 4, 1, 2, 1};
  ASSERT_EQ(storedTpmFacts(), todays);

  PowerOn(0);
  tpmAnswers();
  Restore();
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(storedTpmFacts(), todays);
  EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar"));
}

struct PROFILE_LOAD {
  const char* name;
  uint8_t keptWith;       // the host's `SecureBoot` when the profile was kept
  uint8_t now;            // and at this boot
  const char* launchCsm;  // the user's choice, kept in the profile
  // What the save after the load stores otherwise than the save before it.
  std::map<size_t, uint8_t> changedSetupBytes;
};

void PrintTo(const PROFILE_LOAD& load, std::ostream* out) { *out << load.name; }

class ProfileLoads : public UserProfileSteps<RestoredHostState>,
                     public testing::WithParamInterface<PROFILE_LOAD> {};

// A profile kept while no TPM answered and the host enforced Secure Boot otherwise, loaded after
// this visit's save: the save after the load stores the TPM and the CSM decision of now, and only
// the user's settings of the profile change.
TEST_P(ProfileLoads, TheLoadKeepsWhatTheMachineHasNow) {
  const PROFILE_LOAD& load = GetParam();
  // No TPM answers then.
  InEarlierBoot([&] {
    PowerOn(load.keptWith);
    Confirm(F5);
    ConfirmExitItem("Save Changes");
  });
  constexpr uint8_t kSha256AndSha384 = 0x06;
  machine.variables.Set(u"PCRBitmap", PCR_BITMAP_VARIABLE_GUID, {kSha256AndSha384, 0, 0, 0});
  PowerOn(load.now);
  auto& tpm = LocateProtocol<PcrBitmapProviderProtocol>()->bytes;
  tpm[3] = 1;
  tpm[19] = 7;
  tpm[24] = 0x13;
  // Like the store, the profile holds the TPM and the CSM decision of the earlier boot.
  OpenForm("Boot");
  Choose("Fast Boot", "Enabled");
  if (std::string_view(load.launchCsm) != "Auto") ChooseLaunchCsm(load.launchCsm);
  OpenForm("Tool", {"Zelt User Profile"});
  SaveAs(u"kept");
  Dismiss("BIOS settings saved");
  Leave();
  // The save of this visit stores those of now.
  Confirm(F5);
  ConfirmExitItem("Save Changes");
  constexpr size_t kTpmFactBytes[] = {17, 20, 29, 30, 33, 34, 37};
  for (const size_t offset : kTpmFactBytes) ASSERT_NE(StoredSetupByte(offset), 0) << offset;

  const std::vector<sim::Variable> saved = machine.variables.All();
  OpenForm("Tool", {"Zelt User Profile"});
  Load("kept.CMO");
  Dismiss("BIOS settings loaded successfully!");
  Leave();
  EXPECT_EQ(ShownOnBootForm("Compatibility Support Module", "Launch CSM"), load.launchCsm);
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(ChangedBytes(machine, saved), (CHANGED_BYTES{{"Setup", load.changedSetupBytes}}));
}

INSTANTIATE_TEST_SUITE_P(
    All, ProfileLoads,
    testing::Values(PROFILE_LOAD{"EnforcedSinceKept", 0, 1, "Auto", {{SetupByte::kFastBoot, 1}}},
                    PROFILE_LOAD{"NoLongerEnforced", 1, 0, "Auto", {{SetupByte::kFastBoot, 1}}},
                    // The user's own choice outweighs what the firmware would decide.
                    PROFILE_LOAD{"EnforcedSinceKeptWithCsmChosen",
                                 0,
                                 1,
                                 "Enabled",
                                 {{SetupByte::kFastBoot, 1},
                                  {SetupByte::kCsmChoice, 1},
                                  {SetupByte::kCsmState, kCsmOn}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "post/drive_security/drive_security.h"

#include <gmock/gmock.h>

#include "platform/uefi/services.h"
#include "tests/post/post_test.h"
#include "tests/sim/core/secret_watch.h"

namespace {

namespace key = sim::key;

const std::string kUserOnly = "security-drive drive-user-password=ABC";
const std::string kWithMaster = kUserOnly + " drive-master-password=BOSS";

class DriveSecurity : public PostTest {
 protected:
  DriveSecurity() {
    machine.console.OfferModes({{100, 31}});
    AddSystem(1, "os");
  }

  // Gives wrong passwords for as long as `prompt` asks, and returns how many.
  int CountTries(std::string_view prompt) {
    int tries = 0;
    for (; machine.console.Shows(prompt) && tries < 9; ++tries) {
      machine.Type(u"no\r");
      if (!machine.console.Shows("HDD is Locked")) machine.Press(key::Enter);
    }
    return tries;
  }

  static uint16_t Status(HddSecurityProtocol* drive = LocateProtocol<HddSecurityProtocol>()) {
    uint16_t status = 0;
    drive->GetStatus(drive, &status);
    return status;
  }

  void ExpectLockedAndBooted() {
    EXPECT_TRUE(machine.console.Shows("Invalid Password. HDD is Locked"));
    EXPECT_THAT(machine.hardware.debugLog, testing::HasSubstr("80000002 03051004"));
    machine.Press(key::Enter);
    machine.Finish();
    EXPECT_EQ(Started(), Names{"os"});
    EXPECT_TRUE(Status() & HddStatus::kLocked);
  }
};

TEST_F(DriveSecurity, ThreeWrongUserPasswordsLeaveTwoMasterTries) {
  PowerOn(kWithMaster);
  EXPECT_TRUE(machine.console.Shows("P5:Zelt Secure Disk"));
  EXPECT_EQ(CountTries("Enter User password:"), 3);
  EXPECT_EQ(CountTries("Enter Master password:"), 2);
  ExpectLockedAndBooted();
}

TEST_F(DriveSecurity, EscLeavesFiveMasterTries) {
  PowerOn(kWithMaster);
  machine.Press(key::Esc);
  EXPECT_EQ(CountTries("Enter Master password:"), 5);
  ExpectLockedAndBooted();
}

TEST_F(DriveSecurity, WithoutAMasterPasswordNoneIsAskedFor) {
  PowerOn(kUserOnly);
  EXPECT_EQ(CountTries("Enter User password:"), 3);
  ExpectLockedAndBooted();
}

TEST_F(DriveSecurity, TheSystemFindsEveryDriveFrozenAndNoPassword) {
  static int otherFreezes = 0;
  static HddSecurityProtocol other{.Freeze = [](HddSecurityProtocol*) {
    ++otherFreezes;
    return EFI_SUCCESS;
  }};
  machine.handles.Install(&other);
  PowerOn("security-drive drive-user-password=OPEN-SESAME");
  const sim::SecretWatch watch(u"OPEN-SESAME");
  machine.Type(u"open-sesame\r");
  machine.Finish();

  ASSERT_EQ(Started(), Names{"os"});
  ASSERT_EQ(gHddDriveCount, 1);
  EXPECT_EQ(Status(gHddDrives->security),
            HddStatus::kSupported | HddStatus::kEnabled | HddStatus::kFrozen);
  EXPECT_EQ(otherFreezes, 1);
  EXPECT_THAT(gHddDrives->password, testing::Each(0));
  EXPECT_EQ(watch.FreedCopies(), 0u);
  EXPECT_EQ(machine.handles.TimesInstalled(UVO_HDD_SECURITY_END_PROTOCOL_GUID), 1u);
}

TEST_F(DriveSecurity, ARebuiltListKeepsItsDrivesAndLeavesNoPasswordBehind) {
  StartBoard("security-drive");
  const sim::SecretWatch watch(u"01234567890123456789012345678901");
  constexpr std::u16string_view kTooLong = u"0123456789012345678901234567890123456789";
  ASSERT_TRUE(SetHddPasswordOnDrive(0, kTooLong, HddPasswordKind::User));
  ASSERT_EQ(UnlockHddWithPassword(kTooLong.substr(0, 32), *gHddDrives, HddPasswordKind::User),
            EFI_SUCCESS);

  static HddSecurityProtocol offPci{};
  machine.handles.Install(&offPci);
  EXPECT_EQ(EnumerateHddSecurityDevices(), 1);
  EXPECT_EQ(watch.FreedCopies(), 0u);
  EXPECT_TRUE(SetHddPasswordOnDrive(0, u"", HddPasswordKind::User));
  EXPECT_EQ(Status(gHddDrives->security), HddStatus::kSupported);
}

// A search for the drives that fails says nothing of them: the list keeps the drive and what was
// typed for it, and the drive is still frozen before a boot.
TEST_F(DriveSecurity, ARefusedSearchForgetsNoDriveAndFreezesTheKnownOnes) {
  StartBoard("security-drive");
  ASSERT_EQ(EnumerateHddSecurityDevices(), 1);
  ASSERT_TRUE(SetHddPasswordOnDrive(0, u"OPEN", HddPasswordKind::User));
  ASSERT_EQ(UnlockHddWithPassword(u"OPEN", *gHddDrives, HddPasswordKind::User), EFI_SUCCESS);
  const HDD_SECURITY_DRIVE* const before = gHddDrives;

  machine.handles.RefuseSearch(HddSecurityProtocol::kGuid);
  EXPECT_EQ(EnumerateHddSecurityDevices(), 1);
  EXPECT_EQ(gHddDrives, before);
  EXPECT_TRUE(SetHddPasswordOnDrive(0, u"", HddPasswordKind::User));

  machine.handles.RefuseSearch(HddSecurityProtocol::kGuid);
  FreezeHddSecurity();
  EXPECT_TRUE(Status() & HddStatus::kFrozen);
  EXPECT_THAT(machine.hardware.debugLog, testing::HasSubstr("could not be searched"));
}

// The search for the drives that were there before the driver listened fails: they are still
// asked for, by the list of drives that can be read.
TEST_F(DriveSecurity, ARefusedSearchForTheDrivesAtStartStillAsksForTheirPasswords) {
  machine.handles.RefuseSearch(UVO_HDD_SECURITY_INIT_PROTOCOL_GUID);
  PowerOn(kUserOnly);
  EXPECT_TRUE(machine.console.Shows("P5:Zelt Secure Disk"));
  machine.Type(u"ABC\r");
  machine.Finish();
  EXPECT_EQ(Started(), Names{"os"});
  EXPECT_FALSE(Status() & HddStatus::kLocked);
}

TEST_F(DriveSecurity, AnExhaustedDriveAsksForAPowerCycle) {
  PowerOn(kWithMaster);
  auto* drive = LocateProtocol<HddSecurityProtocol>();
  for (int i = 0; i < 4; ++i) drive->Unlock(drive, HddPasswordKind::User, "");
  EXPECT_EQ(CountTries("Enter User password:"), 1);
  EXPECT_TRUE(machine.console.Shows("Power-off the system and then power it on"));
}

}  // namespace

#include "engine/model/post_status.h"
#include "platform/protocols/drive_security.h"
#include "platform/uefi/services.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;

constexpr char kUser[] = "User Password";
constexpr char kAdministrator[] = "Administrator Password";
constexpr char kCurrent[] = "Enter Current Password";

class PasswordDialog : public SetupTest {
 protected:
  void OpenSecurity() {
    StartSetup();
    OpenForm("Main", {"Security"});
  }
  // One text for each box of the open dialog, and then Ok.
  void Fill(std::initializer_list<std::u16string_view> texts) {
    for (const std::u16string_view text : texts) {
      machine.Type(text);
      machine.Press(Enter);
    }
    ASSERT_EQ(Focused(), "Ok");
    machine.Press(Enter);
  }
  void SetAndSaveInEarlierBoot(std::string_view prompt) {
    InEarlierBoot([&] {
      OpenSecurity();
      Activate(prompt);
      Fill({u"abc", u"abc"});
      machine.Press({F10, Enter});
      Wait();
      EXPECT_EQ(machine.State(), sim::RunState::Reset);
    });
  }
  bool IsAsked() {
    return machine.RunUntil([this] { return bool(machine.console.Shows("Enter Password")); });
  }
  bool EntersSetup() {
    return machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; });
  }
};

TEST_F(PasswordDialog, APasswordIsSetCheckedWithoutRegardToCaseAndCleared) {
  OpenSecurity();
  Activate(kAdministrator);
  EXPECT_FALSE(Shows(kCurrent));
  SaveScreenshot("new");
  Fill({u"abc", u"abc"});
  EXPECT_EQ(Focused(), kAdministrator);

  machine.Press(Enter);
  EXPECT_TRUE(Shows(kCurrent));
  Fill({u"abd", u"", u""});
  EXPECT_TRUE(Shows("Invalid Current Password. Retry?"));
  machine.Press(Enter);
  machine.Type(u"ABx");
  machine.Press(Backspace);
  EXPECT_EQ(Focused(), "**");
  SaveScreenshot("current");
  Fill({u"C", u"", u""});
  EXPECT_TRUE(Shows("Clear Old Password. Continue?"));
  Click("Ok");

  Activate(kAdministrator);
  EXPECT_TRUE(Shows("Create New Password"));
  EXPECT_FALSE(Shows(kCurrent));
}

TEST_F(PasswordDialog, RefusedAndCancelledEntriesSetNothingAndAreWiped) {
  OpenSecurity();
  const sim::SecretWatch typed(u"opensesame");
  Activate(kUser);
  for (const auto& [fresh, confirmation] :
       {std::pair{u"opensesame", u"opensesamy"}, {u"ab", u"ab"}, {u"abc", u""}}) {
    Fill({fresh, confirmation});
    EXPECT_TRUE(Shows("Invalid Password"));
    machine.Press(Enter);
  }
  machine.Type(u"opensesame");
  machine.Press(Esc);
  EXPECT_EQ(Focused(), kUser);
  machine.Press(Enter);
  EXPECT_FALSE(Shows(kCurrent));
  EXPECT_FALSE(Shows("*"));
  EXPECT_EQ(typed.FreedCopies(), 0u);
}

TEST_F(PasswordDialog, ASavedUserPasswordIsAskedForAtPowerOn) {
  SetAndSaveInEarlierBoot(kUser);
  machine.PowerOn();
  ASSERT_TRUE(IsAsked());
  machine.Type(u"ABC\r");
  EXPECT_FALSE(machine.console.Shows("Password"));
}

TEST_F(PasswordDialog, ASavedAdministratorPasswordIsAskedForOnlyOnEnteringSetup) {
  SetAndSaveInEarlierBoot(kAdministrator);
  machine.PowerOn();
  EXPECT_FALSE(machine.console.Shows("Enter Password"));
  machine.Press(Delete);
  ASSERT_TRUE(IsAsked());
  machine.Type(u"abc\r");
  ASSERT_TRUE(EntersSetup());
  Wait();
  OpenForm("Main", {"Security", kAdministrator});
  Fill({u"abc", u"", u""});
  EXPECT_TRUE(Shows("Clear Old Password. Continue?"));
}

TEST_F(PasswordDialog, ADrivePasswordIsCheckedByTheDriveAndClearedByAnEmptyOne) {
  constexpr char kDrivePassword[] = "Set User Password";
  const auto isLockable = [] {
    auto* drive = LocateProtocol<HddSecurityProtocol>();
    uint16_t status = 0;
    drive->GetStatus(drive, &status);
    return (status & HddStatus::kEnabled) != 0;
  };
  StartSetup("security-drive");
  OpenForm("Main", {"Security", "P5:Zelt Secure Disk"});
  Activate(kDrivePassword);
  EXPECT_FALSE(Shows(kCurrent));
  Fill({u"abc", u"abc"});
  EXPECT_TRUE(isLockable());

  Activate(kDrivePassword);
  Fill({u"abd", u"", u""});
  EXPECT_TRUE(Shows("Invalid Current Password. Retry?"));
  machine.Press(Enter);
  Fill({u"abc", u"", u""});
  EXPECT_FALSE(Shows("Clear Old Password"));
  EXPECT_FALSE(isLockable());
  EXPECT_EQ(Focused(), kDrivePassword);
}

}  // namespace

#include <algorithm>

#include "platform/protocols/setup_extension.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"
#include "tests/pages/changed_settings.h"
#include "tests/pages/user_profile_steps.h"

namespace {

using namespace sim::key;

constexpr char kItem[] = "Zelt User Profile";
constexpr char kNotSaved[] = "failed to save the profile";

using UserProfile = UserProfileSteps<SetupTest>;

TEST_F(UserProfile, ALoadGivesTheSavedSettingsBackAndADamagedFileIsRefused) {
  usb.AddFile(u"bad.CMO", sim::Bytes(100, 1));
  StartSetup();
  OpenForm("Boot");
  Choose("Fast Boot", "Enabled");
  OpenForm("Tool", {kItem});
  SaveAs(u"fast");
  Dismiss("BIOS settings saved: fs0:\\fast.CMO");
  SaveScreenshot();
  Leave();
  EXPECT_EQ(Focused(), kItem);

  OpenForm("Boot");
  Choose("Fast Boot", "Disabled");
  OpenForm("Tool", {kItem});
  Load("bad.CMO");
  Dismiss("File has been damaged");
  Load("fast.CMO");
  Dismiss("BIOS settings loaded successfully!");
  Leave();
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
  machine.Press(F10);
  EXPECT_TRUE(Shows("Fast Boot [Disabled]->[Enabled]"));
  EXPECT_EQ(usb.OpenFiles(), 0u);
}

// A profile's head: its CRC, the values' total size, the board, and the size of each value (Setup,
// OcSettings, VixFan).
constexpr size_t kSizesAt = 24;
constexpr size_t kValuesAt = 36;

// Files of a firmware whose variables have other sizes, of the same total, and one that records no
// sizes at all. Laid over today's variables, their values would land shifted.
TEST_F(UserProfile, AProfileOfAnotherLayoutIsRefusedAndChangesNothing) {
  StartSetup();
  // The first save also stores what the board works out at each save.
  ConfirmExitItem("Save Changes");
  const std::vector<sim::Variable> before = machine.variables.All();
  OpenForm("Boot");
  Choose("Fast Boot", "Enabled");
  OpenForm("Tool", {kItem});
  SaveAs(u"mine");
  Dismiss("BIOS settings saved");
  const sim::Bytes saved = usb.ReadFile(u"mine.CMO").value();
  ASSERT_GT(saved.size(), kValuesAt);
  const auto withCrc = [](sim::Bytes file) {
    WriteAt(std::span(file), 0, sim::Crc32(ByteView(file).subspan(sizeof(uint32_t))));
    return file;
  };
  const struct {
    std::u16string name;
    std::array<uint32_t, 3> sizes;
  } kLayouts[] = {
      {u"shortsetup.CMO", {450, 132, 40}},
      {u"shortfan.CMO", {458, 128, 36}},
      {u"shortoc.CMO", {454, 124, 44}},
  };
  for (const auto& [name, sizes] : kLayouts) {
    sim::Bytes file = saved;
    WriteAt(std::span(file), kSizesAt, sizes);
    usb.AddFile(name, withCrc(file));
  }
  sim::Bytes unsized = saved;
  unsized.erase(unsized.begin() + kSizesAt, unsized.begin() + kValuesAt);
  usb.AddFile(u"unsized.CMO", withCrc(unsized));
  Leave();
  OpenForm("Boot");
  Choose("Fast Boot", "Disabled");

  OpenForm("Tool", {kItem});
  for (const char* file : {"shortsetup.CMO", "shortfan.CMO", "shortoc.CMO", "unsized.CMO"}) {
    Load(file);
    Dismiss("(File is not for this control version)");
  }
  Leave();
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Disabled");
  machine.Press(F10);
  Click("Ok");
  ASSERT_TRUE(machine.Finish());
  EXPECT_THAT(ChangedSettings(machine, before), testing::IsEmpty());
}

TEST_F(UserProfile, TheSettingsTextReplacesAnEarlierFile) {
  usb.AddFile(u"all_setting.txt", sim::Bytes(1 << 20, '#'));
  StartSetup();
  OpenForm("Tool", {kItem});
  SaveAs(u"all", F2.With(EFI_LEFT_CONTROL_PRESSED));
  Dismiss("all_setting.txt");
  const std::u16string text = ReadUtf16Field(usb.ReadFile(u"all_setting.txt").value());
  EXPECT_THAT(sim::ToUtf8(text), testing::HasSubstr("Fast Boot [Disabled]"));
  EXPECT_LT(usb.ReadFile(u"all_setting.txt")->size(), 1u << 20);
}

TEST_F(UserProfile, AMissingProtectedOrFullDriveIsReported) {
  usb.Unplug();
  StartSetup();
  OpenForm("Tool", {kItem});
  Dismiss("Unable to launch Zelt User Profile");
  usb.Plug();
  Activate(kItem);
  SaveAs(u"");
  EXPECT_TRUE(Shows("[F2] Save as a new *.CMO file"));
  usb.writeProtected = true;
  SaveAs(u"a");
  Dismiss("is not supported");
  usb.writeProtected = false;
  usb.capacity = 16;
  SaveAs(u"a");
  Dismiss(kNotSaved);
  EXPECT_THAT(usb.List(), testing::IsEmpty());

  const sim::Bytes earlier{1, 2, 3};
  usb.AddFile(u"a.CMO", earlier);
  SaveAs(u"a");
  Dismiss(kNotSaved);
  EXPECT_EQ(usb.ReadFile(u"a.CMO"), earlier);
}

// The callback's buffer is a block of this size, which no other allocation here has.
constexpr size_t kAnswerBlockSize = 4093;

TEST_F(UserProfile, AFailingOrEmptyAnswerLeavesTheEarlierFileAndNoBlock) {
  const sim::Bytes earlier{1, 2, 3};
  usb.AddFile(u"old.CMO", earlier);
  StartSetup();
  static const auto launch = LocateProtocol<SetupExtensionProtocol>()->LaunchUserProfile;
  static ProfileCallback answer;
  LocateProtocol<SetupExtensionProtocol>()->LaunchUserProfile = [](ProfileCallback) {
    return launch(answer);
  };
  const ProfileCallback answers[] = {
      [](ProfileOperation, size_t*, void**) { return ProfileResult::Failed; },
      // Done, but with nothing in the block that it hands over.
      [](ProfileOperation, size_t* size, void** bytes) {
        *size = 0;
        gBS->AllocatePool(EfiBootServicesData, kAnswerBlockSize, bytes);
        return ProfileResult::Done;
      },
  };
  for (const ProfileCallback callback : answers) {
    answer = callback;
    const size_t mark = machine.pool.Mark();
    OpenForm("Tool", {kItem});
    machine.Press(F2);
    machine.Type(u"old");
    SaveScreenshot();
    Click("Ok");
    Dismiss(kNotSaved);
    EXPECT_EQ(usb.ReadFile(u"old.CMO"), earlier);
    Leave();
    EXPECT_THAT(machine.pool.LeakedSince(mark), testing::Not(testing::Contains(kAnswerBlockSize)));
  }
}

}  // namespace

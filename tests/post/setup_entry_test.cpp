#include "post/flow/setup_entry.h"

#include <map>

#include "engine/model/setup_data.h"
#include "platform/protocols/sata_controller.h"
#include "platform/protocols/version_info.h"
#include "platform/uefi/block_io.h"
#include "tests/post/post_test.h"

namespace {

using SetupEntryTest = PostTest;

TEST_F(SetupEntryTest, VersionLineTakesTheBoardsDigits) {
  constexpr std::u16string_view kFormat = u"%x.%02x.%04x (%04x)";
  EXPECT_EQ(FormatVersionLine(kFormat), u"2.17.1246 (2019)");

  VersionInfoProtocol board{.GetItem = [](uint32_t, const char** text, size_t* size) {
    *text = "3.05.0090 2024";
    *size = 15;
    return EFI_SUCCESS;
  }};
  machine.handles.Install(&board);
  EXPECT_EQ(FormatVersionLine(kFormat), u"3.05.0090 (2024)");
}

TEST_F(SetupEntryTest, OnlyTheBoardsOwnFormsAreMarked) {
  gFormSetList = {{SECURE_BOOT_SETUP_FORMSET_GUID}, {EFI_GLOBAL_VARIABLE}};
  for (const auto& [formSet, form] :
       {std::pair<uint16_t, EFI_FORM_ID>{0, 0x2714}, {1, 0x2714}, {0, 0x2711}}) {
    gPageList.push_back(std::make_unique<PAGE_INFO>(
        PAGE_INFO{.formSetIndex = formSet, .formId = form, .parentPageId = 9, .dynamic = true}));
  }
  MarkSetupEntryPages();
  EXPECT_EQ(gPageList[0]->parentPageId, kRootPageId);
  EXPECT_EQ(gPageList[1]->parentPageId, 9);
  EXPECT_TRUE(gPageList[2]->topLevel && !gPageList[2]->dynamic);
}

TEST_F(SetupEntryTest, BeforeAResetOnlyUnlockedDrivesLoseSettingsPreservation) {
  SATA_DEVICE unlocked{};
  unlocked.identify[kIdentifySataFeaturesWord] = 0x40;
  unlocked.identify[kIdentifySecurityWord] = 0x02;
  SATA_DEVICE locked = unlocked;
  locked.identify[kIdentifySecurityWord] = 0x06;
  locked.next = &unlocked;
  static std::vector<std::pair<SATA_DEVICE*, sim::Bytes>> sent;
  SataControllerProtocol controller{&locked, [](SATA_DEVICE* device, const ATA_COMMAND* command) {
                                      sent.emplace_back(device, sim::Pack(*command));
                                      return EFI_SUCCESS;
                                    }};
  machine.handles.Install(&controller);
  machine.hardware.cmos[0x84] = 0xFF;

  ClearCmosFlag84();
  SetSataDeviceFeatures();
  sim::Bytes command(49);
  command[12] = 0x90;
  command[14] = 6;
  command[23] = 0xEF;
  EXPECT_THAT(sent, testing::ElementsAre(std::pair(&unlocked, command)));
  EXPECT_EQ(machine.hardware.cmos[0x84], 0xFD);
}

TEST_F(SetupEntryTest, ACyclicDriveListDoesNotHoldUpTheReset) {
  static SATA_DEVICE first{}, second{};
  for (SATA_DEVICE* device : {&first, &second}) {
    device->identify[kIdentifySataFeaturesWord] = 0x40;
    device->identify[kIdentifySecurityWord] = 0x02;
  }
  first.next = &second;
  second.next = &first;
  static std::map<SATA_DEVICE*, size_t> sent;
  SataControllerProtocol controller{&first, [](SATA_DEVICE* device, const ATA_COMMAND*) {
                                      // Breaks the cycle only so that a walk without end stops.
                                      if (++sent[device] == 1000) second.next = nullptr;
                                      return EFI_SUCCESS;
                                    }};
  machine.handles.Install(&controller);

  SetSataDeviceFeatures();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_LE(sent[&first] + sent[&second], 64u);
}

}  // namespace

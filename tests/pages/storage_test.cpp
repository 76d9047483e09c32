#include "net/ports.h"
#include "pages/storage/volume_files.h"
#include "pages/storage/volume_list.h"
#include "tests/sim/fixture.h"

namespace {

using StorageTest = sim::FirmwareTest;
using sim::Bytes;

TEST_F(StorageTest, UsbVolumesKeepTheirPlaceBehindOneThatCannotBeOpened) {
  EXPECT_EQ(RefreshVolumeList(), EFI_UNSUPPORTED);
  machine.AddSataDrive();
  machine.AddUsbDrive().mediaStatus = EFI_DEVICE_ERROR;
  machine.AddUsbDrive();
  ASSERT_EQ(RefreshVolumeList(), EFI_SUCCESS);

  const VOLUME_LIST usb = GetUsbVolumes();
  ASSERT_EQ(usb.size(), 2u);
  EXPECT_EQ(gVolumeList[0].displayName, u"fs0:\\ [64 MB]");
  EXPECT_EQ(usb[0].usbDisplayName, u"fs1:\\");
  EXPECT_EQ(usb[1].name, u"fs2:\\");
  EXPECT_EQ(usb[1].usbDisplayName, u"fs1:\\ [USB 64 MB]");
  EXPECT_EQ(ParseVolumeNumber(u"fs10:\\1"), 10u);
  EXPECT_FALSE(OpenVolumeFile(u"fs99999999999999999999999:\\", EFI_FILE_MODE_READ));
}

TEST_F(StorageTest, ListsFoldersAndFilesWithEitherTextInTheirName) {
  sim::Drive& drive = machine.AddUsbDrive();
  const std::u16string longName = std::u16string(200, u'n') + u".cap";
  for (const std::u16string& name : {longName, {u"a.CAP.bak"}, {u"b.Cap"}, {u"sub\\c.txt"}}) {
    drive.AddFile(u"dir\\" + name, {1});
  }
  RefreshVolumeList();
  std::vector<std::u16string> names;
  for (const auto& entry : ListDirectoryByExtension(u"fs0:\\dir\\", u".CAP", u".cap")) {
    names.push_back(entry.name);
  }
  EXPECT_THAT(names, testing::ElementsAre(u"..", longName, u"a.CAP.bak", u"sub"));
  EXPECT_EQ(drive.OpenFiles(), 0u);
}

TEST_F(StorageTest, OnlyWholeReadsAndWritesSucceed) {
  sim::Drive& drive = machine.AddUsbDrive();
  drive.AddFile(u"a.bin", Bytes(100, 7));
  RefreshVolumeList();
  const Bytes contents{1, 2, 3};
  EXPECT_EQ(WriteDownloadedFile(drive.VolumeHandle(), u"a.bin", contents), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(ReadWholeFile(*OpenVolumeFile(u"fs0:\\a.bin", 1)).View(), contents));

  drive.longestRead = drive.longestWrite = 2;
  EXPECT_FALSE(ReadWholeFile(*OpenVolumeFile(u"fs0:\\a.bin", EFI_FILE_MODE_READ)));
  EXPECT_TRUE(IsError(WriteWholeFile(*CreateVolumeFile(u"fs0:\\b.bin"), contents)));
}

}  // namespace

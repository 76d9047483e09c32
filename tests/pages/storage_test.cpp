#include "net/ports.h"
#include "pages/storage/volume_files.h"
#include "pages/storage/volume_list.h"
#include "platform/uefi/device_path.h"
#include "tests/sim/device_paths.h"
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

TEST_F(StorageTest, AVolumeIsOnUsbByTheFirstNodesOfItsPath) {
  static EFI_SIMPLE_FILE_SYSTEM_PROTOCOL unreadable{
      0, [](auto*, EFI_FILE_PROTOCOL**) { return EFI_NO_MEDIA; }};
  const sim::Bytes cdRom = sim::MakeNode(PathNode::CdRom, Bytes(20));
  const sim::Bytes nvme = sim::MakeNode(PathNode::NvmeNamespace, Bytes(12));
  const sim::Bytes disk = sim::PartitionNode(1, 0, 2048, 4096);
  const std::pair<std::vector<sim::Bytes>, bool> cases[] = {
      {{sim::UsbNode(1), disk}, true},
      {{sim::UsbNode(1), sim::UsbNode(2), disk}, true},
      {{sim::UsbNode(1), sim::SataNode(0), disk}, true},
      {{sim::UsbNode(1), cdRom}, false},
      {{sim::SataNode(0), sim::UsbNode(1), disk}, false},
      {{nvme, sim::UsbNode(1), disk}, false},
      {{disk}, false},
  };
  for (const auto& [nodes, usb] : cases) {
    std::vector<sim::Bytes> path = {sim::PciRootNode(), sim::PciNode(20, 0)};
    path.insert(path.end(), nodes.begin(), nodes.end());
    machine.handles.Install(&unreadable, machine.handles.InstallPath(sim::MakePath(path)));
  }
  ASSERT_EQ(RefreshVolumeList(), EFI_SUCCESS);
  ASSERT_EQ(gVolumeList.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(gVolumeList[i].isUsb, cases[i].second) << i;
  EXPECT_EQ(GetUsbVolumes().back().name, u"fs2:\\");
}

TEST_F(StorageTest, ListsFoldersAndFilesWithEitherTextInTheirName) {
  sim::Drive& drive = machine.AddUsbDrive();
  const std::u16string longName = std::u16string(200, u'n') + u".cap";
  for (const std::u16string& name : {longName, {u"a.CAP.bak"}, {u"b.Cap"}, {u"sub\\c.txt"}}) {
    drive.AddFile(u"dir\\" + name, {1});
  }
  RefreshVolumeList();
  std::vector<std::u16string> names;
  const auto listing = ListDirectoryByExtension(u"fs0:\\dir\\", u".CAP", u".cap");
  for (const auto& entry : listing.value()) names.push_back(entry.name);
  EXPECT_THAT(names, testing::ElementsAre(u"..", longName, u"a.CAP.bak", u"sub"));
  EXPECT_EQ(drive.OpenFiles(), 0u);

  // A folder that cannot be read is no empty one.
  drive.Unplug();
  EXPECT_EQ(ListDirectoryByExtension(u"fs0:\\dir\\", u".CAP", u".cap"), std::nullopt);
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

TEST_F(StorageTest, ADownloadedFileNotWrittenWholeIsDeleted) {
  const Bytes contents(4000, 9);
  const std::pair<size_t, size_t> drives[] = {
      {0, SIZE_MAX},     // full
      {64 << 20, 1000},  // writes 1,000 bytes and says it wrote them all
  };
  for (const auto& [capacity, longestWrite] : drives) {
    sim::Drive& drive = machine.AddUsbDrive();
    drive.AddFile(u"Download.zip", Bytes(10, 1));
    drive.capacity = capacity;
    drive.longestWrite = longestWrite;
    EXPECT_TRUE(IsError(WriteDownloadedFile(drive.VolumeHandle(), u"Download.zip", contents)));
    EXPECT_FALSE(drive.ReadFile(u"Download.zip")) << capacity;
    EXPECT_EQ(drive.OpenFiles(), 0u);
  }
}

}  // namespace

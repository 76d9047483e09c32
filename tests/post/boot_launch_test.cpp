/*
 * Follows a boot option from its device path to a started program on a simulated board. The tests
 * plant loaders on drives or in firmware volumes, store options that point to them, and compare
 * the names of the programs that ran with the expected order. Besides the path forms, they cover
 * the launch from a menu, the box shown for a refused image, the choice of a partition on a whole
 * drive, and the connector labels added to option names.
 */
#include "post/boot/boot_launch.h"

#include "engine/boot_options/boot_entries.h"
#include "engine/model/post_status.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/pci.h"
#include "post/boot/port_labels.h"
#include "tests/post/post_test.h"

namespace {

using sim::Bytes;
using sim::MakeNode;
using sim::MakePath;
using sim::Pack;
using testing::HasSubstr;

class BootLaunchTest : public PostTest {
 protected:
  sim::Drive& AddBootableDrive(sim::DriveOptions options, const std::string& loader) {
    sim::Drive& drive = machine.AddDrive(std::move(options));
    drive.AddFile(kRemovableMediaFile, machine.images.RegisterApplication(loader));
    return drive;
  }

  // From the partition's node on.
  Bytes ShortPath(const sim::Drive& drive) {
    const Bytes volume = machine.handles.PathOf(drive.VolumeHandle());
    // The last node of the volume's path describes the partition. With the controller and drive
    // nodes gone, the launch code has to find the drive by that node alone.
    return MakePath(
        {sim::ToBytes(SplitDevicePath(volume).back().bytes), sim::FileNode(kRemovableMediaFile)});
  }

  // Options 1 "unsigned" and 2 "signed"; the first load of all fails with `refusal`.
  void AddRefusedAndSignedSystems(EFI_STATUS refusal) {
    AddSystem(1, "unsigned");
    AddSystem(2, "signed");
    static const auto load = gBS->LoadImage;
    static EFI_STATUS refused;
    // The replacement is a plain function pointer and cannot capture, so its state is static. A
    // static initializer runs just once in a process, hence the separate assignment, which gives
    // every call its own status.
    refused = refusal;
    gBS->LoadImage = [](auto...) {
      // The real function goes back first, so a second load succeeds.
      gBS->LoadImage = load;
      return refused;
    };
  }

  void LoadOptions() {
    StartBoard();
    ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
  }
};

TEST_F(BootLaunchTest, ShortFormPathsAndBareDevicesReachTheirLoader) {
  const sim::Drive& disk = AddBootableDrive({sim::Bus::Sata}, "disk");
  const sim::Drive& stick = AddBootableDrive({.bus = sim::Bus::Usb, .partitioned = false}, "stick");
  void* diskIo = nullptr;  // opened as a file system driver would
  gBS->OpenProtocol(stick.DeviceHandle(), &EFI_DISK_IO_PROTOCOL::kGuid, &diskIo, gImageHandle,
                    stick.VolumeHandle(), EFI_OPEN_PROTOCOL_BY_DRIVER);
  const auto usbClass = [](uint16_t vendor) {
    // All ones match any vendor, product, class, subclass or protocol. Only the vendor differs
    // between the two callers: 0xFFFF fits the stick, 0xDEAD fits no drive here.
    return MakePath({MakeNode(PathNode::UsbClass, Pack(vendor, Bytes(5, 0xFF)))});
  };
  AddOption(1, u"partition", ShortPath(disk), LOAD_OPTION_ACTIVE, Pack(u"quiet"));
  AddOption(2, u"device", machine.handles.PathOf(stick.VolumeHandle()));
  AddOption(3, u"any USB", usbClass(0xFFFF));
  AddOption(4, u"other maker", usbClass(0xDEAD));
  AddOption(5, u"missing file", stick.PathOf(u"\\missing.efi"));
  PowerOn();

  // Options 2 and 3 both lead to the stick. Options 4 and 5 start nothing, and after the last
  // option setup opens.
  EXPECT_EQ(Started(), (Names{"disk", "stick", "stick", "setup"}));
  EXPECT_THAT(machine.images.launches,
              testing::Contains(testing::Field(&sim::Launch::loadOptions, Pack(u"quiet"))));
  EXPECT_THAT(machine.hardware.debugLog, HasSubstr("status code 80000002 03051002"));
  // As many as the options that reached a loader. The two that found none signal neither event.
  EXPECT_EQ(machine.handles.TimesInstalled(kBeforeBootEventGuid), 3u);
  EXPECT_EQ(machine.handles.TimesInstalled(kAfterBootEventGuid), 3u);
}

TEST_F(BootLaunchTest, MenuLaunchIsMarkedAndRestoresStatusAndPriority) {
  AddFailing(7, "first");
  // The checks sit inside the program because the marker, the status and the lowered priority
  // exist only while it runs.
  AddProgram(4, "chosen", [] {
    EXPECT_TRUE(IsProtocolInstalled(kBootMenuLaunchGuid));
    EXPECT_EQ(gPostStatus, PostStatus::Booting);
    // RaiseTPL returns the level it replaces, so raising to the expected level reads the current
    // one without changing it.
    EXPECT_EQ(gBS->RaiseTPL(TPL_APPLICATION), TPL_APPLICATION);
    return EFI_DEVICE_ERROR;
  });
  LoadOptions();
  gPostStatus = PostStatus::InSetup;

  // The launch is called at a higher level than programs run at, so it has to lower the level and
  // afterwards bring it back.
  gBS->RaiseTPL(TPL_CALLBACK);
  EXPECT_EQ(BootFromMenuIndex(1), EFI_DEVICE_ERROR);
  EXPECT_EQ(gBS->RaiseTPL(TPL_CALLBACK), TPL_CALLBACK);
  gBS->RestoreTPL(TPL_APPLICATION);
  EXPECT_EQ(gPostStatus, PostStatus::InSetup);
  EXPECT_FALSE(IsProtocolInstalled(kBootMenuLaunchGuid));
  EXPECT_THAT(machine.hardware.debugLog, HasSubstr("status code 80000002 03051003"));

  // The menu index is a position and the option number is a name. Position 1 is option 4 here,
  // position 2 lies past the end of the two entries, and no option is numbered 5.
  EXPECT_EQ(BootFromMenuIndex(2), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(BootFromOptionNumber(5), EFI_NOT_FOUND);
  EXPECT_EQ(Started(), Names{"chosen"});
}

TEST_F(BootLaunchTest, FilesAreSoughtOnEveryVolume) {
  constexpr EFI_GUID kTool = "0C5E7A42-1B6D-4E0F-8A93-7D2F4B6C1E58"_guid;
  // This drive has no loader, so the search must go on past a volume that lacks the file.
  machine.AddUsbDrive();
  AddBootableDrive({sim::Bus::Sata}, "file");
  StartBoard();
  machine.volumes.Add({{kTool,
                        EFI_FV_FILETYPE_APPLICATION,
                        {{EFI_SECTION_PE32, machine.images.RegisterApplication("tool")}}}});

  EXPECT_EQ(LaunchFileFromFileSystems(kRemovableMediaFile), EFI_SUCCESS);
  EXPECT_EQ(LaunchFileFromFileSystems(u"\\missing.efi"), EFI_UNSUPPORTED);
  EXPECT_EQ(LaunchFvFile(kTool), EFI_SUCCESS);
  EXPECT_EQ(Started(), (Names{"file", "tool"}));
}

TEST_F(BootLaunchTest, RefusedImageIsReportedBeforeTheNextOption) {
  AddRefusedAndSignedSystems(EFI_ACCESS_DENIED);
  PowerOn();
  EXPECT_TRUE(machine.console.Shows("Secure Boot Violation"));
  machine.Press(sim::key::Enter);
  EXPECT_EQ(Started(), Names{"signed"});
}

// The right column and the bottom row of the first frame on the screen meet its left column and
// top row in their corners.
void ExpectWholeFrame(const sim::TextConsole& console) {
  const auto corner = console.Find("┌");
  ASSERT_TRUE(corner) << console.Text();
  const auto [left, top] = *corner;
  // Both scans stop at the edge of the screen, so a missing corner ends in a failed assertion
  // below and not in an endless loop.
  size_t right = left + 1;
  while (right < console.Columns() && console.CharacterAt({right, top}) != u'┐') ++right;
  size_t bottom = top + 1;
  while (bottom < console.Rows() && console.CharacterAt({left, bottom}) != u'└') ++bottom;
  ASSERT_LT(right, console.Columns()) << console.Text();
  ASSERT_LT(bottom, console.Rows()) << console.Text();
  EXPECT_EQ(console.CharacterAt({right, bottom}), u'┘') << console.Text();
  // The tees are allowed because a dividing line inside the box may join its sides.
  for (size_t row = top + 1; row < bottom; ++row) {
    EXPECT_THAT(console.CharacterAt({left, row}), testing::AnyOf(u'│', u'├')) << row;
    EXPECT_THAT(console.CharacterAt({right, row}), testing::AnyOf(u'│', u'┤')) << row;
  }
  for (size_t column = left + 1; column < right; ++column) {
    EXPECT_EQ(console.CharacterAt({column, bottom}), u'─') << column;
  }
}

struct VIOLATION_BOX {
  bool fontHasCyrillic;
  std::string_view title;
  std::string_view text;
  std::string_view button;
};

// The console's TestString refuses Cyrillic. The box is in English where the font has no Cyrillic
// glyphs either, and in Russian where it has them.
class ViolationBoxTest : public BootLaunchTest,
                         public testing::WithParamInterface<VIOLATION_BOX> {};

TEST_P(ViolationBoxTest, IsInEnglishOnlyWhereNeitherConsoleNorFontHasTheGlyphs) {
  const std::u16string cyrillic =
      u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  // Russian is asked for in both cases, so the glyphs alone decide the language of the box.
  SetGlobal(u"PlatformLang", Pack("ru-RU"));
  machine.console.refusedCharacters = cyrillic;
  machine.hiiPictures.missingGlyphs = GetParam().fontHasCyrillic ? u"" : cyrillic;
  // The other refusal test uses EFI_ACCESS_DENIED. Both statuses must lead to the box.
  AddRefusedAndSignedSystems(EFI_SECURITY_VIOLATION);
  PowerOn();
  for (const std::string_view shown : {GetParam().title, GetParam().text, GetParam().button}) {
    EXPECT_TRUE(machine.console.Shows(shown)) << shown << "\n" << machine.console.Text();
  }
  ExpectWholeFrame(machine.console);

  machine.Press(sim::key::Enter);
  EXPECT_EQ(Started(), Names{"signed"});
}

INSTANTIATE_TEST_SUITE_P(Fonts, ViolationBoxTest,
                         testing::Values(VIOLATION_BOX{false, "Secure Boot Violation",
                                                       "This boot image is not signed", "Ok"},
                                         VIOLATION_BOX{true, "Нарушение безопасной загрузки",
                                                       "Этот образ не подписан", "ОК"}));

// A device path of a whole partitioned drive, plugged in after start-up: it is not yet connected.
struct PARTITIONED_DRIVE {
  sim::Bus bus;
  std::vector<sim::PARTITION_ENTRY> table;  // in the order of the children's handles
  // Partition numbers, not positions in `table`.
  std::vector<uint32_t> holdingTheFile;
  EFI_STATUS status;
  std::vector<std::string> started;
};

class WholeDriveTest : public BootLaunchTest,
                       public testing::WithParamInterface<PARTITIONED_DRIVE> {};

TEST_P(WholeDriveTest, StartsTheFirstPartitionThatHoldsTheRemovableMediaFile) {
  const PARTITIONED_DRIVE& drive = GetParam();
  StartBoard();
  // Added after StartBoard, so the launch itself must bring up the partitions before it can look
  // for a file.
  sim::Drive& plugged = machine.AddDrive({.bus = drive.bus, .partitionTable = drive.table});
  for (const uint32_t number : drive.holdingTheFile) {
    plugged.Partition(number).AddFile(
        kRemovableMediaFile,
        machine.images.RegisterApplication("partition " + std::to_string(number)));
  }
  // The path ends at the drive and names neither a partition nor a file. In the first case both
  // partitions hold the file, and partition 1 must win although its handle comes second.
  AddOption(1, u"whole drive", machine.handles.PathOf(plugged.DeviceHandle()));
  ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);

  EXPECT_EQ(BootFromOptionNumber(1), drive.status);
  EXPECT_EQ(Started(), drive.started);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, WholeDriveTest,
    testing::Values(
        // Handle order is not partition order.
        PARTITIONED_DRIVE{sim::Bus::Usb, {{2}, {1}}, {1, 2}, EFI_SUCCESS, {"partition 1"}},
        PARTITIONED_DRIVE{
            sim::Bus::Sata, {{1, false}, {2}, {3}}, {3}, EFI_SUCCESS, {"partition 3"}},
        PARTITIONED_DRIVE{sim::Bus::Sata, {{1}, {2, false}}, {}, EFI_NOT_FOUND, {}}));

struct WIRING {
  uint8_t device;
  uint8_t function;
  // As read from PCI configuration space, with the vendor in the low half: 0x29228086 is device
  // 0x2922 of vendor 0x8086.
  uint32_t id;
  uint32_t channel;
  std::u16string_view description;
};

class PortLabelTest : public BootLaunchTest, public testing::WithParamInterface<WIRING> {};

TEST_P(PortLabelTest, NamesTheConnector) {
  static const WIRING wiring = GetParam();
  const sim::Drive& drive = machine.AddSataDrive();
  const std::vector<Bytes> controller = {sim::PciRootNode(),
                                         sim::PciNode(wiring.device, wiring.function)};
  const Bytes disk = sim::ExtendPath(MakePath(controller), sim::SataNode(0));
  const Bytes partition = sim::PartitionNode(1, 0x1234, 64, 64);

  EFI_PCI_IO_PROTOCOL pci{};
  pci.Pci.Read = [](EFI_PCI_IO_PROTOCOL*, PciWidth, uint32_t, size_t, void* id) {
    *static_cast<uint32_t*>(id) = wiring.id;
    return EFI_SUCCESS;
  };
  EFI_DISK_INFO_PROTOCOL info{};
  info.WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t*) {
    *channel = wiring.channel;
    return EFI_SUCCESS;
  };
  // A short path again, which the signature 0x1234 and the partition's place tie to the disk
  // installed below.
  AddOption(1, u"OS", MakePath({partition, sim::FileNode(u"\\os.efi")}));
  AddOption(2, u"Gone", MakePath({sim::PartitionNode(1, 0x9999, 64, 64)}));
  // Partition 2 gets block I/O below but no file system, unlike partition 1.
  AddOption(3, u"Raw", MakePath({sim::PartitionNode(2, 0x1234, 128, 64)}));
  // The options are loaded before the handles below exist, so it is LabelBootOptionPorts that has
  // to find them.
  LoadOptions();

  // The simulated drive's protocols, on handles of another controller.
  sim::Handles& handles = machine.handles;
  auto* partitionIo = handles.Get<EFI_BLOCK_IO_PROTOCOL>(drive.VolumeHandle());
  handles.Install(&pci, handles.InstallPath(MakePath(controller)));
  // Install returns the handle it used, so the nested calls put the path, the disk information and
  // the block I/O on one handle.
  handles.Install(handles.Get<EFI_BLOCK_IO_PROTOCOL>(drive.DeviceHandle()),
                  handles.Install(&info, handles.InstallPath(disk)));
  handles.Install(
      handles.Get<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive.VolumeHandle()),
      handles.Install(partitionIo, handles.InstallPath(sim::ExtendPath(disk, partition))));
  handles.Install(partitionIo, handles.InstallPath(
                                   sim::ExtendPath(disk, sim::PartitionNode(2, 0x1234, 128, 64))));

  LabelBootOptionPorts();
  EXPECT_EQ(GetBootEntryName(0, false), wiring.description);
  // No partition has the signature 0x9999, and the name stays as it was. Only the partition that
  // is found without a file system is marked as not present.
  EXPECT_EQ(GetBootEntryName(1, false), u"Gone");
  EXPECT_EQ(GetBootEntryName(2, false), u"Raw (Drive not present)");
}

INSTANTIATE_TEST_SUITE_P(Controllers, PortLabelTest,
                         testing::Values(WIRING{0, 1, 0x43C81022, 2, u"OS (M.2: )"},
                                         WIRING{0, 1, 0x43C81022, 4, u"OS (SATA6G_3: )"},
                                         WIRING{0, 2, 0x79011022, 3, u"OS (M.2: )"},
                                         WIRING{0x11, 0, 0x12345678, 0, u"OS (SATA6G_1: )"},
                                         WIRING{0, 1, 0x29228086, 0, u"OS"}));

}  // namespace

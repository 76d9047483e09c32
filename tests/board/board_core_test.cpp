#include <list>

#include "board/boot/drive_boot_options.h"
#include "board/entry.h"
#include "board/options.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/font_files.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/pointer.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/vendor_image.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/events.h"
#include "platform/uefi/file.h"
#include "platform/uefi/firmware_files.h"
#include "platform/uefi/variables.h"
#include "resources/skin_ids.h"
#include "tests/sim/fixture.h"

namespace {

using testing::ElementsAre;

class BoardCoreTest : public sim::FirmwareTest {
 protected:
  void StartWithoutDriver() { EXPECT_EQ(machine.StartBoard("no-driver"), EFI_NOT_STARTED); }

  sim::Bytes Global(std::u16string_view name) {
    return machine.variables.Get(name, EFI_GLOBAL_VARIABLE);
  }

  void SetOption(std::u16string_view name, const sim::Bytes& path) {
    machine.variables.Set(
        name, EFI_GLOBAL_VARIABLE,
        sim::Pack(uint32_t{1}, static_cast<uint16_t>(path.size()), u"Name", path));
  }
};

TEST_F(BoardCoreTest, OptionsAreWholeWords) {
  board::SetOptions("legacy-bios  boot-mode=18 last");
  EXPECT_EQ(board::GetOption("boot-mode"), "18");
  EXPECT_EQ(board::GetOption("last"), "");
  EXPECT_TRUE(board::HasOption("legacy-bios"));
  EXPECT_FALSE(board::HasOption("legacy"));
}

// The option ROM of a card in a later slot than the board's, loaded after the board's entry point.
struct LATE_CARD {
  static inline EFI_HANDLE device;
  static inline int starts = 0;
  static inline bool postWasUp = false;
  EFI_DRIVER_BINDING_PROTOCOL binding{
      [](auto*, EFI_HANDLE controller, auto*) {
        return controller == device && starts == 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
      },
      [](auto*, EFI_HANDLE, auto*) {
        ++starts;
        postWasUp = IsProtocolInstalled(PostServicesProtocol::kGuid);
        return EFI_SUCCESS;
      },
      [](auto*, EFI_HANDLE, size_t, EFI_HANDLE*) { return EFI_SUCCESS; }};
};

TEST_F(BoardCoreTest, TakesControlOnceTheCardsOfLaterSlotsHaveTheirDrivers) {
  static LATE_CARD card;
  const EFI_HANDLE board = machine.LoadBoard();
  machine.Start([&] {
    EXPECT_EQ(board::BoardEntry(board, &machine.tables.system), EFI_SUCCESS);
    EXPECT_FALSE(IsProtocolInstalled(PostServicesProtocol::kGuid));
    LATE_CARD::device =
        machine.handles.InstallPath(sim::MakePath({sim::PciRootNode(), sim::PciNode(31, 0)}));
    machine.handles.Install(&card.binding);
    machine.ConnectAll();
  });
  EXPECT_EQ(LATE_CARD::starts, 1);
  EXPECT_FALSE(LATE_CARD::postWasUp);
  // The board connects every controller itself, its own card too, and is not started again.
  EXPECT_EQ(machine.handles.TimesInstalled(PostServicesProtocol::kGuid), 1U);
}

TEST_F(BoardCoreTest, DriveOptionsFollowTheDrivesAndLeaveOtherOptionsAlone) {
  const sim::Bytes end = {0x7F, 0xFF, 4, 0};
  sim::Drive& stick = machine.AddUsbDrive();
  machine.AddSataDrive();
  SetOption(u"Boot0000", sim::Pack(sim::Bytes{4, 6, 20, 0}, EFI_GUID{}, end));  // the host's menu
  SetOption(u"Boot0001", stick.PathOf(u"\\mine.efi"));
  machine.variables.Set(u"Boot0002", EFI_GLOBAL_VARIABLE, {1, 2, 3});
  machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, {0, 0, 1, 0});

  StartWithoutDriver();
  EXPECT_THAT(Global(u"BootOrder"), ElementsAre(1, 0, 0, 0, 3, 0));
  const sim::Bytes disk = Global(u"Boot0003");
  ByteReader in(disk);
  in.Skip(6);
  EXPECT_EQ(in.Utf16Z(), u"UEFI: Simulated Drive, Partition 1");
  EXPECT_EQ(DEVICE_PATH_NODE{in.Rest()}.Kind(), PathNode::HardDrive);

  machine.variables.writes.clear();
  EXPECT_EQ(board::UpdateDriveBootOptions(), EFI_SUCCESS);
  EXPECT_THAT(machine.variables.writes, testing::IsEmpty());
  // A search that fails finds no drive gone.
  machine.handles.RefuseSearch(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
  EXPECT_EQ(board::UpdateDriveBootOptions(), EFI_OUT_OF_RESOURCES);
  EXPECT_THAT(machine.variables.writes, testing::IsEmpty());

  stick.Unplug();
  EXPECT_EQ(board::UpdateDriveBootOptions(), EFI_SUCCESS);
  EXPECT_THAT(Global(u"BootOrder"), ElementsAre(1, 0, 3, 0));
  EXPECT_TRUE(Global(u"Boot0000").empty());
  EXPECT_THAT(Global(u"Boot0002"), ElementsAre(1, 2, 3));
}

TEST_F(BoardCoreTest, ASlowReaderMissesNoClickOrWheelStep) {
  StartWithoutDriver();
  auto* pointer = LocateProtocol<PointerProtocol>();
  pointer->SetArea(pointer, 0, 0, 1024, 768);
  const auto click = [this] {
    machine.tablet.SetButton(sim::Button::Left, true);
    machine.tablet.SetButton(sim::Button::Left, false);
  };
  for (size_t x = 0; x <= 200; ++x) machine.tablet.MoveTo(x, 50);
  click();
  click();
  click();  // a third press starts afresh
  gBS->Stall(500'000);
  click();  // too late
  machine.tablet.MoveTo(300, 50);
  click();  // too far
  machine.tablet.TurnWheel(true);
  machine.tablet.TurnWheel(true);
  machine.tablet.TurnWheel(false);

  using enum PointerEvent;
  std::vector<std::pair<PointerEvent, uint32_t>> seen;
  PointerEvent last = None;
  for (int pass = 0; pass < 30; ++pass) {
    uint32_t x = 0, y = 0;
    PointerEvent event{};
    pointer->Refresh(pointer);
    pointer->GetPosition(pointer, &x, &y, nullptr);
    pointer->GetEventCode(pointer, &event);
    if (std::exchange(last, event) != event && event != None) seen.emplace_back(event, x);
  }
  EXPECT_EQ(seen, (decltype(seen){{LeftButton, 200},
                                  {DoubleClick, 200},
                                  {LeftButton, 200},
                                  {LeftButton, 200},
                                  {LeftButton, 300},
                                  {WheelUp, 300},
                                  {WheelUp, 300},
                                  {WheelDown, 300}}));
}

TEST_F(BoardCoreTest, ALockedKeyboardOpensOnlyToItsPassword) {
  StartWithoutDriver();
  auto* control = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  auto* keyboard = HandleProtocol<KeyCodeProtocol>(gST->ConsoleOutHandle);
  KEY_RECORD key{};
  machine.Start([&] {
    while (IsError(keyboard->ReadKey(keyboard, &key))) gBS->Stall(1000);
  });

  EXPECT_EQ(control->LockStdIn(control, u"secret"), EFI_SUCCESS);
  EXPECT_EQ(control->LockStdIn(control, u"guess"), EFI_ACCESS_DENIED);
  machine.Press(u'a');
  EXPECT_EQ(control->LockStdIn(control, u"secret"), EFI_SUCCESS);
  machine.Press(u'b');
  EXPECT_TRUE(machine.Finish());
  EXPECT_EQ(key.unicodeChar, u'b');
}

TEST_F(BoardCoreTest, KeepsLockedVariablesUntilBootServicesEnd) {
  // Only the host's own copy is protected.
  static auto* hostSetVariable = gRT->SetVariable;
  gRT->SetVariable = [](const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                        size_t size, const void* data) {
    if (*vendor == EFI_GLOBAL_VARIABLE) return EFI_WRITE_PROTECTED;
    return hostSetVariable(name, vendor, attributes, size, data);
  };
  const EFI_RUNTIME_SERVICES host = *gRT;
  machine.variables.Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, sim::Pack("en"));
  const auto language = [] {
    return sim::ToBytes(ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE).View());
  };

  StartWithoutDriver();
  EXPECT_EQ(language(), sim::Pack("en-US"));
  WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, BytesOf("ko-KR"));
  EXPECT_EQ(language(), sim::Pack("ko-KR"));

  machine.events.SignalGroup(sim::kExitBootServicesGroup);
  EXPECT_EQ(gRT->GetVariable, host.GetVariable);
  EXPECT_EQ(gRT->SetVariable, host.SetVariable);
}

// The reference host's languages, as seen from outside. It protects its own lists, but takes
// lists of the same names under any GUID, and so a stored PlatformLang under any GUID: Lang becomes
// the code at its place in the LangCodes last taken, read past its end if need be.
class HostLanguages {
 public:
  HostLanguages(sim::Machine& machine, bool takesLangCodes) : takesLangCodes_(takesLangCodes) {
    gCurrent = this;
    machine.variables.Set(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, sim::Pack(kPlatformCodes),
                          kVolatileRuntimeVariable);
    machine.variables.Set(u"LangCodes", EFI_GLOBAL_VARIABLE, sim::Pack(kIsoCodes),
                          kVolatileRuntimeVariable);
    machine.variables.Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, sim::Pack("en"));
    machine.variables.Set(u"Lang", EFI_GLOBAL_VARIABLE, sim::Pack("eng"));
    store_ = std::exchange(gRT->SetVariable, SetVariable);
  }
  ~HostLanguages() { gCurrent = nullptr; }

  static constexpr char kIsoCodes[] = "engfraengfra";

 private:
  static constexpr char kPlatformCodes[] = "en;fr;en-US;fr-FR";
  static constexpr char kBeyondCodes = '\xAF';
  static constexpr size_t kIsoCodeLength = 3;

  static EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                                size_t size, const void* data) {
    HostLanguages& host = *gCurrent;
    const std::u16string_view key(name);
    const bool list = key == u"PlatformLangCodes" || key == u"LangCodes";
    if (list && (*vendor == EFI_GLOBAL_VARIABLE || (key == u"LangCodes" && !host.takesLangCodes_)))
      return EFI_WRITE_PROTECTED;
    const EFI_STATUS status = host.store_(name, vendor, attributes, size, data);
    if (IsError(status)) return status;
    std::string text(static_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str()));
    if (key == u"PlatformLangCodes") host.platformCodes_ = text;
    if (key == u"LangCodes") host.isoCodes_ = text;
    if (key == u"PlatformLang") host.DeriveLang(text);
    return status;
  }

  void DeriveLang(std::string_view language) {
    size_t place = 0;
    for (std::string_view rest = platformCodes_;; ++place) {
      const size_t end = std::min(rest.find(';'), rest.size());
      if (rest.substr(0, end) == language) break;
      if (end == rest.size()) return;
      rest.remove_prefix(end + 1);
    }
    std::string memory = isoCodes_ + '\0';
    memory.resize((place + 1) * kIsoCodeLength, kBeyondCodes);
    const std::string lang = memory.substr(place * kIsoCodeLength, kIsoCodeLength) + '\0';
    store_(u"Lang", &EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, lang.size(), lang.data());
  }

  static inline HostLanguages* gCurrent = nullptr;
  bool takesLangCodes_;
  std::string platformCodes_ = kPlatformCodes;
  std::string isoCodes_ = kIsoCodes;
  decltype(EFI_RUNTIME_SERVICES::SetVariable) store_;
};

class KeptLanguagesTest : public BoardCoreTest, public testing::WithParamInterface<bool> {};

// Where the host takes the board's LangCodes, Lang names each language that is stored; where it
// does not, Lang stays as the host had it. Either way, before boot services end and after.
TEST_P(KeptLanguagesTest, LangNamesTheStoredLanguageOrStaysAsTheHostHadIt) {
  const bool takes = GetParam();
  HostLanguages host(machine, takes);
  const auto read = [](const char16_t* name) {
    return sim::ToBytes(ReadVariable(name, EFI_GLOBAL_VARIABLE).View());
  };
  StartWithoutDriver();
  const std::string_view codes = takes ? "engfrazhozhojpndeusparuskor" : host.kIsoCodes;
  EXPECT_EQ(read(u"LangCodes"), sim::Pack(codes, '\0'));

  const std::vector<std::string> changed = takes ? std::vector<std::string>{"Lang", "PlatformLang"}
                                                 : std::vector<std::string>{"PlatformLang"};
  for (const auto& [language, code] :
       {std::pair{"ja-JP", "jpn"}, {"ru-RU", "rus"}, {"de-DE", "deu"}}) {
    SCOPED_TRACE(language);
    const std::vector<sim::Variable> before = machine.variables.All();
    const sim::Bytes stored = sim::Pack(std::string_view(language), '\0');
    EXPECT_EQ(WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, stored),
              EFI_SUCCESS);
    EXPECT_EQ(machine.variables.ChangedSince(before), changed);
    EXPECT_EQ(read(u"PlatformLang"), stored);
    EXPECT_EQ(read(u"Lang"), sim::Pack(std::string_view(takes ? code : "eng"), '\0'));
  }
  EXPECT_EQ(Global(u"PlatformLang"), sim::Pack("en"));

  machine.events.SignalGroup(sim::kExitBootServicesGroup);
  EXPECT_EQ(read(u"Lang"), sim::Pack(takes ? "deu" : "eng"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, KeptLanguagesTest, testing::Bool());

// The host's ACPI tables: a list that every host has, and a way to change them that some lack. At
// ready to boot the host adds a boot graphics table of its own, after the board has seen POST's.
class HostTables {
 public:
  HostTables(sim::Machine& machine, bool changeable) {
    gCurrent = this;
    Add("FACP");
    Add("BGRT");  // POST's
    machine.handles.Install(&list_);
    if (changeable) machine.handles.Install(changer_.Get());
  }
  ~HostTables() { gCurrent = nullptr; }

  void AddOwnTableAtReadyToBoot() {
    EFI_EVENT event = nullptr;
    gBS->CreateEventEx(
        EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void*) { gCurrent->Add("BGRT"); }, nullptr,
        &EFI_EVENT_GROUP_READY_TO_BOOT, &event);
  }

  // Signature and key of each table, in order.
  std::vector<std::pair<std::string, size_t>> Listed() const {
    std::vector<std::pair<std::string, size_t>> listed;
    for (const auto& [header, key] : tables_) {
      listed.emplace_back(std::string(header.Signature.data(), 4), key);
    }
    return listed;
  }

 private:
  void Add(std::string_view signature) {
    ACPI_TABLE_HEADER header{.Length = sizeof(ACPI_TABLE_HEADER)};
    std::ranges::copy(signature, header.Signature.begin());
    tables_.emplace_back(header, ++lastKey_);
  }

  static EFI_STATUS GetTable(size_t index, const ACPI_TABLE_HEADER** table, uint32_t* version,
                             size_t* key) {
    auto& tables = gCurrent->tables_;
    if (index >= tables.size()) return EFI_NOT_FOUND;
    auto at = std::next(tables.begin(), static_cast<ptrdiff_t>(index));
    *table = &at->first;
    *version = 2;
    *key = at->second;
    return EFI_SUCCESS;
  }

  EFI_STATUS Install(const void*, size_t, size_t*) { return EFI_UNSUPPORTED; }
  EFI_STATUS Uninstall(size_t key) {
    return std::erase_if(tables_, [key](const auto& table) { return table.second == key; }) != 0
               ? EFI_SUCCESS
               : EFI_NOT_FOUND;
  }

  static inline HostTables* gCurrent = nullptr;
  std::list<std::pair<ACPI_TABLE_HEADER, size_t>> tables_;
  size_t lastKey_ = 0;
  EFI_ACPI_SDT_PROTOCOL list_{2, GetTable};
  sim::Interface<EFI_ACPI_TABLE_PROTOCOL> changer_{
      {sim::kMethod<&HostTables::Install>, sim::kMethod<&HostTables::Uninstall>}, this};
};

class HostTablesTest : public BoardCoreTest, public testing::WithParamInterface<bool> {};

// Only the host's own table goes, where the host lets it go; where it does not, the boot goes on.
TEST_P(HostTablesTest, TheHostsBootGraphicsTableIsWithdrawnWherePossible) {
  const bool changeable = GetParam();
  HostTables host(machine, changeable);
  StartWithoutDriver();
  host.AddOwnTableAtReadyToBoot();
  EXPECT_EQ(SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT), EFI_SUCCESS);

  using Listed = std::vector<std::pair<std::string, size_t>>;
  Listed expected = {{"FACP", 1}, {"BGRT", 2}};
  if (!changeable) expected.emplace_back("BGRT", 3);
  EXPECT_EQ(host.Listed(), expected);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostTablesTest, testing::Bool());

TEST_F(BoardCoreTest, ServesTheSkinWhileItIsLoadedAndHasTheFont) {
  StartWithoutDriver();
  const auto* skin = LocateProtocol<VendorImageProtocol>();
  const EFI_GUID* package = &ZELT_GUI_IMAGE_PACKAGE_GUID;
  const auto image = static_cast<uint32_t>(SkinImage::TreeExpanded);
  void* data = nullptr;
  size_t size = 0;

  EXPECT_EQ(skin->LoadPackage(&ZELT_GUI_FONT_FILE_GUID), EFI_NOT_FOUND);
  ASSERT_EQ(skin->LoadPackage(package), EFI_SUCCESS);
  EXPECT_EQ(skin->GetImage(package, 0, &data, &size), EFI_NOT_FOUND);
  ASSERT_EQ(skin->GetImage(package, image, &data, &size), EFI_SUCCESS);
  const std::string png(static_cast<char*>(data), size);
  EXPECT_THAT(png, testing::AllOf(testing::StartsWith("\x89PNG"), testing::HasSubstr("IEND")));
  EXPECT_EQ(skin->ReleasePackage(package), EFI_SUCCESS);
  EXPECT_EQ(skin->GetImage(package, image, &data, &size), EFI_NOT_READY);

  EXPECT_TRUE(ReadFvRawSection(ZELT_GUI_FONT_FILE_GUID));
}

}  // namespace

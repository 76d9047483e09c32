#include "pages/front/front_page.h"

#include "engine/boot_options/boot_options.h"
#include "engine/commit/commit_actions.h"
#include "tests/pages/brisk_test.h"

namespace {

using namespace sim::key;

constexpr EFI_GUID kLayoutGuid = "4DB88A62-6721-47A0-9082-280B00323594"_guid;

class FrontPage : public BriskTest {
 protected:
  FrontPage() { SetSetupByte(SetupByte::kOpenBriskMode, 0); }

  void Open() {
    Start();
    machine.Press(Esc);
    Click("Ok");
    ASSERT_EQ(gCurrentPageNode, gFrontPageRoot);
  }

  void Choose(std::string_view button) {
    MoveFocusTo(button, Right);
    machine.Press(Enter);
    Wait();
  }

  static sim::Bytes Words(std::vector<uint16_t> words) {
    const ByteView bytes = BytesOfRange(words);
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(FrontPage, TakesOnlyAPermutationAsItsOrder) {
  Open();
  Photograph();
  const std::vector<uint16_t> usual = {5, 6, 7, 8, 9};
  const std::vector<uint16_t> reversed = {9, 8, 7, 6, 5};
  for (const auto& stored : std::vector<std::vector<uint16_t>>{
           reversed, {9, 8}, {9, 9, 7, 6, 5}, {9, 8, 7, 6, 500}, {9, 8, 7, 6, 5, 5}}) {
    machine.variables.Set(u"FPLayoutOrder", kLayoutGuid, Words(stored));
    BuildFrontPage();
    SaveFrontPageLayout();
    EXPECT_EQ(Stored(u"FPLayoutOrder", kLayoutGuid), Words(stored == reversed ? reversed : usual));
  }
}

TEST_F(FrontPage, ADraggedButtonKeepsItsPlaceAndIsNotPressed) {
  machine.variables.Set(u"FPLayoutOrder", kLayoutGuid, Words({7, 5, 6, 8, 9}));
  Open();
  DragOnto("Enter Setup", "UEFI Shell");
  ASSERT_EQ(gCurrentPageNode, gFrontPageRoot);
  Click("Enter Setup");
  SaveAndReset();
  EXPECT_EQ(Stored(u"FPLayoutOrder", kLayoutGuid), Words({5, 7, 6, 8, 9}));
}

TEST_F(FrontPage, ComesBackFromADeviceAndFromAMissingShellAndGoesOnToBoot) {
  AddOption(1, "One");
  AddOption(2, "Two");
  Open();
  Choose("UEFI Shell");
  Choose("Boot Devices");
  Photograph();
  Click("Two");
  Wait();
  EXPECT_EQ(machine.images.LaunchedNames().back(), "Two");
  ASSERT_EQ(gCurrentPageNode, gFrontPageRoot);
  MoveFocusTo("Enter Setup", Left);
  Choose("Continue Booting");
  EXPECT_THAT(machine.images.LaunchedNames(), testing::Contains("One"));
}

TEST_F(FrontPage, ThePriorityPageStoresItsOrderAndALaterSaveKeepsIt) {
  AddOption(1, "One");
  AddOption(2, "Two");
  AddOption(3, "Off", 0);
  Open();
  Choose("Boot Priority");
  DragOnto("Two", "One");
  Photograph();
  machine.Press(Esc);
  Click("Cancel");
  EXPECT_EQ(StoredBootOrder(), Words({1, 2, 3}));
  machine.Press(Esc);
  Click("Ok");
  EXPECT_EQ(StoredBootOrder(), Words({2, 1, 3}));
  EXPECT_EQ(ReadCachedBootOrder(), (IdList{2, 1, gBootDisabledMarker}));

  Click("Enter Setup");
  SaveAndReset();
  EXPECT_EQ(StoredBootOrder(), Words({2, 1, 3}));
  EXPECT_EQ(Stored(u"Boot0003", EFI_GLOBAL_VARIABLE).at(0) & LOAD_OPTION_ACTIVE, 0u);
}

// Centred, a name of more lines than its item has would lose its first line.
TEST_F(FrontPage, ALongNameOnTheBootPagesShowsItsStart) {
  const std::string kWords = " on the second SATA port, a drive with a name that goes on and on";
  const std::string kNames[] = {"Drive 01" + kWords, "Drive 02" + kWords + kWords + kWords,
                                "Drive03:" + std::string(300, 'x')};
  for (uint16_t number = 1; const std::string& name : kNames) AddOption(number++, name);
  Open();
  for (const std::string_view page : {"Boot Priority", "Boot Devices"}) {
    Choose(page);
    Photograph(page.substr(5));
    SCOPED_TRACE(page);
    ExpectStartsOfNames(gCurrentPageNode, kNames);
    machine.Press(Esc);
    Click("Ok");
  }
  EXPECT_EQ(StoredBootOrder(), Words({1, 2, 3}));
}

// Such an option is loaded at the next boot. Until then it has no item, and keeps its place.
TEST_F(FrontPage, AnOptionThatAnotherDriverMadeDuringSetupKeepsItsPlace) {
  AddOption(1, "One");
  AddOption(2, "Two");
  Open();
  AddOption(3, "Late");
  machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Words({1, 3, 2}));
  Choose("Boot Priority");
  DragOnto("Two", "One");
  machine.Press(Esc);
  Click("Ok");
  EXPECT_EQ(StoredBootOrder(), Words({2, 3, 1}));
}

// Another driver rewrites or deletes the order, or deletes options, while the page is open. The
// dragged options that are still stored keep the order they were given there, also those that the
// order has lost, and the others stay.
struct FRESH_ORDER {
  const char* name;
  std::optional<std::vector<uint16_t>> stored;
  std::vector<uint16_t> saved;
  std::vector<uint16_t> deleted = {};
  const char* dragged = "Two";
};

class FrontPageOrderChanged : public FrontPage, public testing::WithParamInterface<FRESH_ORDER> {};

TEST_P(FrontPageOrderChanged, TheDraggedOrderIsStored) {
  AddOption(1, "One");
  AddOption(2, "Two");
  AddOption(3, "Three");
  Open();
  AddOption(4, "Late");
  Choose("Boot Priority");
  if (GetParam().stored) {
    machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Words(*GetParam().stored));
  } else {
    machine.variables.Erase(u"BootOrder", EFI_GLOBAL_VARIABLE);
  }
  for (const uint16_t number : GetParam().deleted) {
    machine.variables.Erase(NameOptionVariable(u"Boot", number).name, EFI_GLOBAL_VARIABLE);
  }
  DragOnto(GetParam().dragged, "One");
  machine.Press(Esc);
  Click("Ok");
  EXPECT_EQ(StoredBootOrder(), Words(GetParam().saved));
  // The rows name each option that setup lists once, in the stored order, and leave out the one
  // made meanwhile: a save after it has nothing of the boot options to change.
  IdList shown;
  for (const uint16_t number : GetParam().saved) {
    if (number != 4) shown.push_back(number);
  }
  for (const uint16_t number : {1, 2, 3}) {
    if (std::ranges::count(shown, number) == 0) shown.push_back(number);
  }
  EXPECT_EQ(ReadCachedBootOrder(), shown);
  const std::vector<sim::Variable> before = machine.variables.All();
  EXPECT_FALSE(IsError(SaveBootOrder()));
  std::vector<std::string> changed = machine.variables.ChangedSince(before);
  std::erase_if(changed, [](const std::string& name) { return !name.starts_with("Boot"); });
  EXPECT_THAT(changed, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    All, FrontPageOrderChanged,
    testing::Values(FRESH_ORDER{"Deleted", std::nullopt, {2, 1, 3}},
                    FRESH_ORDER{"OneLost", {{1}}, {2, 1, 3}},
                    FRESH_ORDER{"OneLostOneMade", {{4, 2}}, {4, 2, 1, 3}},
                    FRESH_ORDER{"DraggedOptionDeleted", {{1, 3}}, {3, 1}, {2}, "Three"},
                    FRESH_ORDER{"AllDeleted", std::nullopt, {3, 1}, {2}, "Three"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

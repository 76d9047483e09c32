// Every list of boot options that setup shows, for options that look alike.
#include "engine/boot_options/boot_options.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/front/front_page.h"
#include "tests/pages/brisk_test.h"

namespace {

using namespace sim::key;

class BootOrderViews;
class BootOrderSaves;

struct BOOT_VIEW {
  const char* name;
  std::vector<std::string> (BootOrderViews::*open)();
};

void PrintTo(const BOOT_VIEW& view, std::ostream* out) { *out << view.name; }

class BootOrderTest : public BriskTest {
 protected:
  // Opens the front page's Boot Priority list, starting from Brisk Mode.
  void OpenBootPriority() {
    machine.Press(F7);
    machine.Press(Esc);
    Click("Ok");
    MoveFocusTo("Boot Priority", Right);
    machine.Press(Enter);
    Wait();
  }
};

class BootOrderViews : public BootOrderTest, public testing::WithParamInterface<BOOT_VIEW> {
 protected:
  // Two options with one description and one path, as a network boot driver makes them, and a disk.
  BootOrderViews() {
    AddHttpBootOption(1);
    AddHttpBootOption(2);
    AddOption(3, "Disk");
  }

  // Each is an option of its own, appended to `BootOrder`.
  void AddHttpBootOption(uint16_t number) {
    const sim::Bytes path = sim::MakePath({sim::FileNode(u"http")});
    machine.variables.Set(NameOptionVariable(u"Boot", number).name, EFI_GLOBAL_VARIABLE,
                          sim::Pack(uint32_t{LOAD_OPTION_ACTIVE},
                                    static_cast<uint16_t>(path.size()), u"UEFI HTTP", path));
    machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, sim::Pack(StoredBootOrder(), number));
  }

  // The text of each item, "" for one without.
  static Texts ItemTexts(const GUI_NODE* list) {
    Texts texts;
    for (const GUI_NODE* item : list->children) {
      const Texts shown = ShownTexts(item);
      texts.push_back(shown.empty() ? "" : shown.front());
    }
    return texts;
  }

  static const GUI_NODE* FindList(WidgetKind kind) {
    return FindNodeIf(gCurrentPageNode, [kind](const GUI_NODE& node) { return node.kind == kind; });
  }

 public:
  // Each opens its list from Brisk Mode, and gives the text of each row.
  Texts BriskModeList() { return ItemTexts(FindList(WidgetKind::HorizontalScroll)); }

  Texts BootMenu() {
    Click("Boot Menu(F8)");
    Wait();
    return ShownTexts(FindList(WidgetKind::ListBox));
  }

  Texts BootTab() {
    machine.Press(F7);
    OpenForm("Boot");
    Texts values;
    for (const std::string& prompt : RowPrompts()) {
      if (prompt.starts_with("Boot Option #")) values.push_back(RowValue(prompt));
    }
    return values;
  }

  Texts FrontPageList() {
    OpenBootPriority();
    return ItemTexts(FindList(WidgetKind::HorizontalScroll));
  }
};

TEST_P(BootOrderViews, ListEachOptionOnceWithItsName) {
  Start();
  machine.Press(F7);
  // The network boot driver answers the save with one more such option, after setup wrote the
  // order. Setup loads it at the next boot.
  OpenForm("Exit", {"Save Changes"});
  Click("Ok");
  AddHttpBootOption(4);
  machine.Press(F7);
  Wait();
  ASSERT_EQ(gCurrentPageNode, gBriskModeRoot);

  EXPECT_THAT((this->*GetParam().open)(), testing::ElementsAre("UEFI HTTP", "UEFI HTTP", "Disk"));
  Photograph();
}

INSTANTIATE_TEST_SUITE_P(All, BootOrderViews,
                         testing::Values(BOOT_VIEW{"BriskMode", &BootOrderViews::BriskModeList},
                                         BOOT_VIEW{"BootMenu", &BootOrderViews::BootMenu},
                                         BOOT_VIEW{"BootTab", &BootOrderViews::BootTab},
                                         BOOT_VIEW{"FrontPage", &BootOrderViews::FrontPageList}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each puts Three in front of One on one of the pages that order the options, and saves.
struct BOOT_ORDER_PAGE {
  const char* name;
  void (BootOrderSaves::*moveThreeFirst)();
  bool savesSetup = true;  // else only the order
};

void PrintTo(const BOOT_ORDER_PAGE& page, std::ostream* out) { *out << page.name; }

class BootOrderSaves : public BootOrderTest, public testing::WithParamInterface<BOOT_ORDER_PAGE> {
 protected:
  BootOrderSaves() {
    AddOption(1, "One");
    AddOption(2, "Two");
    AddOption(3, "Three");
  }

 public:
  void BootTab() {
    machine.Press(F7);
    OpenForm("Boot");
    Choose("Boot Option #1", "Three");
    SaveAndReset();
  }

  void BriskMode() {
    DragOnto("Three", "One");
    SaveAndReset();
  }

  void FrontPage() {
    OpenBootPriority();
    DragOnto("Three", "One");
    machine.Press(Esc);
    Click("Ok");
  }
};

// Another driver deleted Two while setup ran.
TEST_P(BootOrderSaves, NameNoOptionThatWasDeletedMeanwhile) {
  Start();
  machine.variables.Erase(u"Boot0002", EFI_GLOBAL_VARIABLE);
  machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, sim::Pack(uint16_t{1}, uint16_t{3}));
  const std::vector<sim::Variable> before = machine.variables.All();
  (this->*GetParam().moveThreeFirst)();
  EXPECT_EQ(StoredBootOrder(), sim::Pack(uint16_t{3}, uint16_t{1}));
  // Save & Exit also writes setup's own values, the reset that it makes due, and the count of
  // saves.
  const Texts saved = {"BootOrder",         "FPLayoutOrder", "ResetPending",
                       "SetUpdateCountVar", "Setup",         "StarL"};
  EXPECT_EQ(machine.variables.ChangedSince(before),
            GetParam().savesSetup ? saved : Texts{"BootOrder"});
}

INSTANTIATE_TEST_SUITE_P(All, BootOrderSaves,
                         testing::Values(BOOT_ORDER_PAGE{"BootTab", &BootOrderSaves::BootTab},
                                         BOOT_ORDER_PAGE{"BriskMode", &BootOrderSaves::BriskMode},
                                         BOOT_ORDER_PAGE{"FrontPage", &BootOrderSaves::FrontPage,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

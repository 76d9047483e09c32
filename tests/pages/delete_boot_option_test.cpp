/*
 * Deletes one of two boot options on the setup page and checks when the change arrives: in the
 * page's lists at once, in the variable store only with a save. Defaults loaded before and after
 * that save must not bring the option back.
 */
#include <algorithm>

#include "engine/commit/commit_actions.h"
#include "engine/forms/question_fields.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/variables.h"
#include "tests/pages/setup_test.h"

namespace {

using sim::Pack;

TEST_F(SetupTest, ADeletedBootOptionLeavesTheListsAtOnceAndTheStoreWithTheSave) {
  // The array type keeps the terminating null, which has to separate the description from the
  // device path in a load option.
  const auto addOption = [this](const char16_t* variable, const char16_t(&name)[4]) {
    const sim::Bytes path = sim::MakePath({sim::FileNode(name)});
    machine.variables.Set(variable, EFI_GLOBAL_VARIABLE,
                          Pack(LOAD_OPTION_ACTIVE, uint16_t(path.size()), name, path));
  };
  const auto choiceCount = [] {
    return GetQuestionOptions(*Row("Delete Boot Option").control).options.size();
  };
  addOption(u"Boot0000", u"Old");
  addOption(u"Boot000B", u"New");
  StartSetup();
  OpenForm("Boot");
  // Old, New and the "Select" entry that the row shows while nothing is picked.
  EXPECT_EQ(choiceCount(), 3u);

  Choose("Delete Boot Option", "Old");
  EXPECT_TRUE(Shows("Boot Option Deleted Successfully"));
  machine.Press(sim::key::Enter);
  Wait();
  EXPECT_EQ(RowValue("Boot Option #1"), "New");
  EXPECT_EQ(RowValue("Delete Boot Option"), "Select");
  EXPECT_EQ(choiceCount(), 2u);
  EXPECT_TRUE(machine.variables.Has(u"Boot0000", EFI_GLOBAL_VARIABLE));

  // The defaults keep the number of options that a deletion left, pending or saved, and a pick
  // in the row that is left is what the next save stores.
  const auto loadDefaults = [this] {
    Confirm(sim::key::F5);
    OpenForm("Boot");
    EXPECT_EQ(RowValue("Boot Option #1"), "New");
    EXPECT_EQ(std::ranges::count(RowPrompts(), "Boot Option #2"), 0);
  };
  loadDefaults();
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_FALSE(machine.variables.Has(u"Boot0000", EFI_GLOBAL_VARIABLE));
  // BootOrder holds 16-bit option numbers, so Boot000B appears as 0xB.
  EXPECT_EQ(machine.variables.Get(u"BootOrder", EFI_GLOBAL_VARIABLE), Pack(uint16_t{0xB}));

  loadDefaults();
  Choose("Boot Option #1", "Disabled");
  EXPECT_TRUE(SaveChanges(nullptr));
  // Disabling clears LOAD_OPTION_ACTIVE in the leading attributes, yet the option keeps its
  // variable and its place in BootOrder.
  EXPECT_EQ(sim::Unpack<uint32_t>(machine.variables.Get(u"Boot000B", EFI_GLOBAL_VARIABLE)), 0u);
  EXPECT_EQ(machine.variables.Get(u"BootOrder", EFI_GLOBAL_VARIABLE), Pack(uint16_t{0xB}));
}

}  // namespace

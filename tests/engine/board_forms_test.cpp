// The form compiler and the parser describe the same forms, each in its own way.
#include "engine/forms/page_builder.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "tests/sim/fixture.h"

namespace {

using BoardForms = sim::FirmwareTest;

// Links are compared by form id, so the two descriptions do not depend on how pages are numbered.
// The root page and an id without a record both give 0.
EFI_FORM_ID FormOf(size_t pageId) {
  return pageId != kRootPageId && GetPageRecord(pageId) ? gPageList[pageId]->formId : 0;
}

// By form and position; without what only a built-in record can have.
std::map<std::string, std::string> DescribeControls() {
  std::map<std::string, std::string> controls;
  ForEachLiveControl([&](const CONTROL_INFO& c) {
    const PAGE_INFO& page = *gPageList[c.pageId];
    // A control need not have a variable record; it is then described with an empty name and
    // offset 0.
    const VARIABLE_INFO* variable = GetVariableRecord(c.variableIndex);
    controls[testing::PrintToString(
        std::tuple(GetPageFormSetId(page).guid.Data1, page.formId, c.indexInPage))] =
        testing::PrintToString(std::tuple(
            static_cast<int>(c.type), c.questionId, c.promptId, c.helpId, c.question.Offset(),
            c.condition.Offset(), c.check.Offset(), variable ? sim::ToUtf8(variable->name) : "",
            variable ? c.valueOffset : 0, FormOf(c.destinationPageId), FormOf(page.parentPageId),
            c.positionKey, c.resetRequired, c.readOnly, c.interactive, c.defaultIsExpression,
            +c.refreshPeriod, c.standardDefault, c.manufacturingDefault));
  });
  return controls;
}

TEST_F(BoardForms, ParsingThemGivesTheBuiltinPages) {
  ASSERT_EQ(machine.StartBoard("no-console-control"), EFI_SUCCESS);
  ASSERT_EQ(BuildSetupPages(), EFI_SUCCESS);
  const auto builtin = DescribeControls();
  // Guards against two nearly empty maps that would agree without proving anything.
  ASSERT_GT(builtin.size(), 100u);

  // A recorded size that is off by one no longer matches the published package, so the second
  // build has to parse the form sets instead of taking the built-in pages.
  for (uint32_t& length : gBuiltinSetupData.packageSizes) ++length;
  ASSERT_EQ(BuildSetupPages(), EFI_SUCCESS);
  // Not const, because the lookup below uses operator[]: a control that parsing did not yield
  // gives an empty description, which fails with its place printed.
  auto parsed = DescribeControls();
  EXPECT_EQ(parsed.size(), builtin.size());
  for (const auto& [place, description] : builtin) EXPECT_EQ(parsed[place], description) << place;
}

}  // namespace

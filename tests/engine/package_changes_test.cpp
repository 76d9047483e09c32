#include "engine/forms/package_changes.h"

#include "engine/commit/commit_actions.h"
#include "engine/expressions/conditions.h"
#include "tests/engine/forms_fixture.h"

namespace {

using namespace ifr;
using PackageChanges = FormsTest;

Bytes TwoForms(const List& first, const List& second) {
  return FormSet(kDriverGuid, {VarStore(1, kDriverGuid, "Data", 4), NameValueStore(2, kDriverGuid),
                               Form(1, {Ref(2), Join(first)}), Form(2, second)});
}

TEST_F(PackageChanges, AnAddedFormSetKeepsItsStoredValuesAndElseGetsItsDefaults) {
  Enter();
  const auto forms = [](const EFI_GUID& guid, uint16_t id) {
    return FormSet(guid,
                   {EfiVarStore(1, guid, "Setup", 1), Form(1, {Numeric({id}, {Default(7)})})});
  };
  machine.variables.Set(u"Setup", kDriverGuid, {3});
  AddDriver(forms(kDriverGuid, 1));
  AddDriver(forms(kOtherGuid, 2));
  EXPECT_TRUE(gPackageChangeQueued);
  EXPECT_EQ(gPageList.size(), 1u);

  DrainPackageNotifyQueue();
  EXPECT_FALSE(gPackageChangeQueued);
  EXPECT_EQ(Value(1), 3u);
  EXPECT_EQ(GetQuestionNumber(Control(1), true), 7u);
  EXPECT_EQ(Value(2), 7u);
  LoadPreviousValues(false);
  EXPECT_EQ(Cached(kDynamicPageCountVariable), sim::Pack(uint64_t{2}));
}

TEST_F(PackageChanges, AnUpdateKeepsPageIdsRecordsAndEdits) {
  const List named{Numeric({3, 8, 0, 2}), Numeric({4, 9, 0, 2})};
  Enter();
  FormDriver& driver =
      AddDriver(TwoForms({Numeric({1}), Numeric({2, 0, 0, 0})}, named), {{8, u"A"}, {9, u"B"}});
  driver.block = Bytes(4);
  DrainPackageNotifyQueue();
  for (uint16_t id = 1; id <= 4; ++id) Set(id, id * 10);
  const CONTROL_INFO* record = &Control(1);
  const size_t variables = gVariableList.size();

  for (int update = 0; update < 2; ++update) {
    driver.Update(TwoForms({}, {}));
    driver.Update(TwoForms({Numeric({1}, {Default(5)}), Numeric({2, 0, 0, 0}, {Default(5)})},
                           {Subtitle(1), Join(named)}));
    DrainPackageNotifyQueue();
    EXPECT_EQ(&Control(1), record);
    EXPECT_EQ(record->standardDefault, Bytes{5});
    // The second form has one more control, and so became a new page.
    EXPECT_EQ(gPageList.size(), 4u);
    EXPECT_FALSE(gPageList[2]->IsLive());
    EXPECT_EQ(Page(1).controls[0].destinationPageId, 3);
    EXPECT_EQ(Page(2).parentPageId, 1);
    for (uint16_t id = 1; id <= 4; ++id) EXPECT_EQ(Value(id), id * 10u);
    EXPECT_EQ(gVariableList.size(), variables);
    EXPECT_EQ(gDynamicPageCount, 1u);
  }
}

TEST_F(PackageChanges, AWithdrawnFormSetNeitherChecksNorBlocksASave) {
  FormDriver& driver = AddForm({Numeric({1}, {NoSubmitIf(1, {True()})})});
  Enter();
  Set(1, 4);
  const CONTROL_INFO& record = Control(1);
  driver.Withdraw();
  DrainPackageNotifyQueue();

  EXPECT_EQ(FindPageByFormSetGuid(kDriverGuid), nullptr);
  EXPECT_EQ(gDynamicPageCount, 0u);
  EXPECT_EQ(EvaluateControlCondition(record), ConditionResult::None);
  EXPECT_TRUE(SaveChanges(nullptr));
}

TEST_F(PackageChanges, OnlyTheLastStateOfANewHandleCounts) {
  Enter();
  AddDriver(FormSet(kOtherGuid, {Form(1, {})})).Withdraw();
  AddForm({Checkbox({1})}).Update(OneForm({Checkbox({2})}));
  DrainPackageNotifyQueue();
  ASSERT_EQ(gPageList.size(), 2u);
  EXPECT_EQ(Page(1).controls[0].questionId, 2);
  EXPECT_EQ(gDynamicPageCount, 1u);
}

}  // namespace

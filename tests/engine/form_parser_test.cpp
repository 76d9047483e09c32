#include "engine/expressions/conditions.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_copies.h"
#include "tests/engine/forms_fixture.h"

namespace {

using namespace ifr;
using sim::Pack;
using testing::ElementsAre;
using FormParser = FormsTest;

std::vector<ControlType> TypesOf(const PAGE_INFO& page) {
  std::vector<ControlType> types;
  for (const CONTROL_INFO& control : page.controls) types.push_back(control.type);
  return types;
}

std::vector<uint64_t> OptionValues(const CONTROL_INFO& control) {
  std::vector<uint64_t> values;
  for (const QUESTION_OPTION& option : GetQuestionOptions(control).options) {
    values.push_back(option.value);
  }
  return values;
}

TEST_F(FormParser, UnknownFormSetsGetPagesAndAreCounted) {
  AddDriver(FormSet(kDriverGuid, {VarStore(1, kDriverGuid, "Data", 16),
                                  Form(1, {OneOf({1, 0}, {Option(3), Option(4)}), Checkbox({2, 1}),
                                           Ref(7), Ref(9)}),
                                  Form(7, {String({3, 2}, 4), Numeric<uint16_t>({4, 10})})}))
      .block = Pack(uint8_t{4}, uint8_t{1}, u"abc", uint16_t{500}, uint32_t{0});
  AddDriver(FormSet(kOtherGuid, {Form(1, {Subtitle(5)})}));
  AddDriver(FormSet(kBoardGuid, {Form(1, {Subtitle(5)})}, kOtherGuid));
  AddDriver(FormSet(EFI_HII_DRIVER_HEALTH_FORMSET_GUID, {Form(1, {})}));
  Enter();

  const sim::Variable* count = machine.variables.Find(u"DynamicPageCount", kPageCountGuid);
  EXPECT_EQ(count->data, Pack(uint64_t{2}));
  EXPECT_EQ(count->attributes, 2u);
  EXPECT_EQ(FindPageByFormSetGuid(kBoardGuid), nullptr);
  EXPECT_FALSE(Page(1, EFI_HII_DRIVER_HEALTH_FORMSET_GUID).dynamic);

  EXPECT_TRUE(Page(1).dynamic && Page(1).topLevel);
  EXPECT_EQ(Page(1).titleId, kFormSetTitle);
  EXPECT_EQ(Page(7).parentPageId, Page(1).pageId);
  EXPECT_EQ(Page(1).controls[2].destinationPageId, Page(7).pageId);
  EXPECT_EQ(Page(1).controls[3].destinationPageId, kRootPageId);

  EXPECT_EQ(Value(1), 4u);
  EXPECT_EQ(Value(2), 1u);
  EXPECT_EQ(GetQuestionText(Control(3)), u"abc");
  EXPECT_EQ(Value(4), 500u);
  const Opcode& numeric = Control(4).question;
  EXPECT_THAT((std::array{GetQuestionMinimum(numeric), GetQuestionMaximum(numeric),
                          GetQuestionStep(numeric)}),
              ElementsAre(1, 200, 3));
}

TEST_F(FormParser, TheLastRefIsTheParentAndNoPageIsItsOwnAncestor) {
  List fromNowhere(30, Ref(0));
  AddDriver(FormSet(kDriverGuid, {Form(1, {Ref(3), Join(fromNowhere)}), Form(2, {Ref(3), Ref(1)}),
                                  Form(3, {Ref(3)}), Form(4, {Ref(5)}), Form(5, {Ref(4)}),
                                  Form(6, {Ref(8, kOtherGuid)})}));
  AddDriver(FormSet(kOtherGuid, {Form(8, {Ref(6, kDriverGuid)})}));
  Enter();

  const auto parentForm = [](const PAGE_INFO& page) {
    return gPageList[page.parentPageId]->formId;
  };
  EXPECT_EQ(Page(1).parentPageId, kRootPageId);
  EXPECT_EQ(parentForm(Page(2)), 1);
  EXPECT_EQ(parentForm(Page(3)), 2);
  EXPECT_EQ(parentForm(Page(4)), 1);
  EXPECT_EQ(parentForm(Page(5)), 4);
  EXPECT_EQ(Page(6).controls[0].destinationPageId, Page(8, kOtherGuid).pageId);
  EXPECT_EQ(parentForm(Page(8, kOtherGuid)), 6);
  EXPECT_EQ(parentForm(Page(6)), 1);
}

TEST_F(FormParser, ARefTakesItsTargetFromItsDefault) {
  const auto dynamicRef = [](uint16_t id, uint16_t targetQuestion) {
    return Ask(IfrOp::Ref, {.id = id},
               {Op(IfrOp::Default, uint16_t{0}, IfrType::Ref, targetQuestion, uint16_t{8},
                   kOtherGuid, uint16_t{0})});
  };
  AddForm({dynamicRef(1, 40), dynamicRef(2, 41)});
  AddDriver(FormSet(kOtherGuid, {Form(8, {Checkbox({40})})}));
  Enter();
  EXPECT_EQ(Control(1).destinationPageId, Page(8, kOtherGuid).pageId);
  EXPECT_EQ(Control(1).targetQuestionId, 40);
  EXPECT_EQ(Control(2).destinationPageId, Page(1).pageId);
}

TEST_F(FormParser, DefaultsHaveTheWidthOfTheirQuestion) {
  const struct {
    Bytes question;
    Bytes standard;
    Bytes manufacturing;
  } cases[] = {
      {Checkbox({1}), {}, {}},
      {Checkbox({2}, EFI_IFR_CHECKBOX_DEFAULT_MFG), {0}, {1}},
      {OneOf({3}, {Option(5, EFI_IFR_OPTION_DEFAULT_MFG), Option(6, EFI_IFR_OPTION_DEFAULT)}),
       {6},
       {5}},
      {Numeric<uint16_t>({4}, {Default(7), Default(8, 1), Default(9, 0x20)}), {7, 0}, {9, 0}},
      {Numeric<uint32_t>({5}, {ComputedDefault({Op(IfrOp::Uint16, uint16_t{0x102})})}),
       {2, 1, 0, 0},
       Bytes(4)},
      {String({6}, 3, {Op(IfrOp::Default, uint16_t{0}, IfrType::String, uint16_t{9})}), Pack(u"hi"),
       Bytes(6)},
      {OrderedList({7}, 2,
                   {Option<uint16_t>(1), Option<uint16_t>(2),
                    Op(IfrOp::Default, uint16_t{0}, IfrType::Buffer, Bytes{2, 0, 1})}),
       {2, 0, 1, 0},
       Bytes(4)},
      {OneOf({8}, {Default(3)}, 0x0C), {3}, {0}},
  };
  List questions{Numeric({20}, {ComputedDefault({Number(1), Number(2), Op(IfrOp::Add)})})};
  for (const auto& test : cases) questions.push_back(test.question);
  AddForm(questions, Bytes(16), {{9, u"hi"}});
  Enter();

  for (uint16_t id = 1; const auto& test : cases) {
    EXPECT_EQ(Control(id).standardDefault, test.standard) << id;
    EXPECT_EQ(Control(id).manufacturingDefault, test.manufacturing) << id;
    EXPECT_FALSE(Control(id++).defaultIsExpression);
  }
  EXPECT_TRUE(Control(20).defaultIsExpression);
  EXPECT_THAT(EvaluateDefaultExpression(Control(20)), ElementsAre(3));
}

TEST_F(FormParser, ScopesDecideRecordsFlagsAndPositions) {
  const EFI_GUID mark = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;
  AddForm({Scope(Subtitle(9), {Numeric({1, 3, EFI_IFR_FLAG_CALLBACK},
                                       {Default(5), Op(IfrOp::Refresh, uint8_t{10})})}),
           Numeric({2}, {Op(IfrOp::Refresh, uint8_t{52}), InconsistentIf(9, {True()})}),
           Op(IfrOp::Locked), Checkbox({3}, 0, {Op(IfrOp::Guid, mark)}), Op(IfrOp::ModalTag)});
  Enter();

  using enum ControlType;
  EXPECT_THAT(TypesOf(Page(1)),
              ElementsAre(Subtitle, Numeric, Numeric, InconsistentIf, None, MarkedCheckbox, None));
  const CONTROL_INFO& subtitle = Page(1).controls[0];
  EXPECT_TRUE(subtitle.variableIndex == 0 && subtitle.DefaultWidth() == 0 && !subtitle.interactive);
  EXPECT_TRUE(Control(1).interactive);
  EXPECT_EQ(Control(1).refreshPeriod, 50);
  EXPECT_EQ(Control(2).refreshPeriod, 255);
  EXPECT_EQ(Control(2).positionKey, 3);
  EXPECT_EQ(Control(3).positionKey, 8);
  EXPECT_FALSE(Control(2).readOnly);
  EXPECT_TRUE(Control(3).readOnly);
  EXPECT_TRUE(Page(1).modal);
}

TEST_F(FormParser, QuestionsWithoutAVarstoreNeverTouchSetup) {
  machine.variables.Set(u"Setup", kBoardGuid, {1, 2, 3});
  AddForm({Numeric({1, 0xFFFF, 0, 0}, {Default(9)}), Numeric({2, 1, 0, 77}, {Default(8)}),
           SuppressIf({Is(2, 5), Checkbox({3})})});
  Enter();
  EXPECT_EQ(Value(1), 9u);
  Set(2, 5);
  EXPECT_EQ(Value(1), 9u);
  EXPECT_EQ(EvaluateControlCondition(Control(3)), ConditionResult::Suppressed);
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{1, 2, 3}));
  EXPECT_EQ(gStdDefaultsCache.View(kSetupVariable).size(), 3u);
}

TEST_F(FormParser, VarstoresFindTheirVariables) {
  const auto formSet = [](const EFI_GUID& guid) {
    return FormSet(
        guid, {VarStore(1, kBoardGuid, "Setup", 4), VarStore(2, kDriverGuid, "Data", 4),
               NameValueStore(3, kDriverGuid),
               Op(IfrOp::VarStore, kDriverGuid, uint16_t{4}, uint16_t{4}, 'N', 'o'),
               VarStore(5, kDriverGuid, std::string(90, 'x'), 4),
               Form(1, {Checkbox({1, 0, 0, 1}), Checkbox({2, 0, 0, 2}), Checkbox({3, 9, 0, 3}),
                        Checkbox({4, 9, 0, 3}), Checkbox({5, 0, 0, 4}), Checkbox({6, 0, 0, 5})})});
  };
  AddDriver(formSet(kDriverGuid), {{9, u"Speed"}});
  AddDriver(formSet(kOtherGuid), {{9, u"Speed"}});
  Enter();

  const std::vector<CONTROL_INFO>& first = Page(1).controls;
  const std::vector<CONTROL_INFO>& second = Page(1, kOtherGuid).controls;
  EXPECT_EQ(second[0].variableIndex, kSetupVariable);
  EXPECT_NE(first[1].variableIndex, second[1].variableIndex);
  EXPECT_EQ(gVariableList[first[1].variableIndex].name, u"Data");
  EXPECT_NE(first[2].variableIndex, first[3].variableIndex);
  EXPECT_NE(first[2].variableIndex, second[2].variableIndex);
  EXPECT_EQ(gVariableList[first[3].variableIndex].name, u"Speed");
  EXPECT_EQ(GetQuestionOffset(first[3]), 0u);
  EXPECT_EQ(first[4].variableIndex, kPrivateVariable);
  EXPECT_EQ(gVariableList[first[5].variableIndex].name.size(), 39u);
}

TEST_F(FormParser, TheThreeHundredthVariableIsReportedAndKept) {
  List children{Form(1, {})};
  for (uint16_t id = 1; id < 300 - kFrameworkVariableCount; ++id) {
    children.push_back(VarStore(id, kDriverGuid, std::to_string(id), 1));
  }
  AddDriver(FormSet(kDriverGuid, children));
  Enter();
  EXPECT_EQ(gVariableList.size(), 300u);
  EXPECT_THAT(notices,
              ElementsAre(" Unrecoverable Error: Reached WKE Maximum supported variables"));
}

TEST_F(FormParser, AMalformedPackageIsRefusedAndTheOthersStillWork) {
  const Bytes good = FormSet(kOtherGuid, {Form(1, {Checkbox({2})})});
  for (const Bytes& forms : {
           Bytes(good.begin(), good.end() - 2),
           Bytes(good.begin(), good.end() - 9),
           FormSet(kOtherGuid, {Form(1, {{0x03, 0x00}})}),
           FormSet(kOtherGuid, {Form(1, {Op(IfrOp::Checkbox, uint32_t{0})})}),
           FormSet(kOtherGuid, {Scope(Op(IfrOp::FormMap, uint16_t{1}), {})}),
           Scope(Op(IfrOp::FormSet, kOtherGuid, uint32_t{0}), {Form(1, {})}),
           Form(1, {}),
       }) {
    AddDriver(forms);
  }
  AddForm({Checkbox({1})}, {1});
  Enter();
  EXPECT_EQ(gPageList.size(), 2u);
  EXPECT_EQ(Value(1), 1u);
}

TEST_F(FormParser, ACopyOfADynamicQuestionHasItsOwnValueOffsetAndOptions) {
  gBuiltinSetupData.conditionGuidTable = {{.guid = kOtherGuid, .paths = u"\\a.efi||b.efi"}};
  AddDriver(FormSet(kDriverGuid,
                    {VarStore(1, kDriverGuid, "Data", 8), EfiVarStore(2, kOtherGuid, "Count", 2),
                     Form(1, {Numeric({1, 0, 0, 2}), Checkbox({2, 7}),
                              GrayOutIf({Is(2, 1), Checkbox({3}),
                                         SuppressIf({Is(1, 0xFFFF),
                                                     OneOf({4}, {Option<uint16_t>(0)}, 1)})})})}))
      .block = {0, 0, 6, 0, 0, 0, 0, 1};
  machine.variables.Set(u"Count", kOtherGuid, {2, 0});
  Enter();

  const SPECIAL_RECORD* record = nullptr;
  EXPECT_EQ(GetConditionValue(Control(3)), kNoConditionValue);
  ASSERT_EQ(GetConditionValue(Control(4), &record), kDynamicQuestionValue);
  EXPECT_THAT(record->Paths(), ElementsAre(u"\\a.efi", u"b.efi"));

  CONTROL_INFO copy = Control(4);
  const QUESTION_OPTION options[] = {{1, 6}, {2, 0xFFFF}};
  ASSERT_TRUE(SetConditionValue(copy, 1) && SetQuestionOffset(copy, 2) &&
              CloneQuestionForOptions(copy, options) && SetQuestionPrompt(copy, 77));
  EXPECT_EQ(GetConditionValue(copy), 1);
  EXPECT_EQ(GetQuestionPrompt(copy.question), 77);
  EXPECT_EQ(GetQuestionNumber(copy), 6u);
  EXPECT_THAT(OptionValues(copy), ElementsAre(6, 0xFFFF));
  EXPECT_EQ(EvaluateControlCondition(copy), ConditionResult::GrayedOut);
  SetConditionValue(copy, 2);
  EXPECT_EQ(EvaluateControlCondition(copy), ConditionResult::Suppressed);
  EXPECT_EQ(GetConditionValue(Control(4)), kDynamicQuestionValue);

  FreeParsedSetupData();
  EXPECT_EQ(GetQuestionWidth(copy.question), 2u);
}

}  // namespace

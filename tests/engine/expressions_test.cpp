#include "engine/base/hii_strings.h"
#include "engine/expressions/conditions.h"
#include "engine/expressions/evaluator.h"
#include "engine/forms/question_fields.h"
#include "tests/engine/forms_fixture.h"

namespace {

using namespace ifr;
using sim::Pack;
using testing::ElementsAre;
using Expressions = FormsTest;

enum : uint16_t { kAbc = 10, kB, kHex, kDecimal, kList, kComma, kDigits, kTrue, kPattern, kError };

const FormDriver::Strings kStrings{{kAbc, u"abc"},       {kB, u"B"},          {kHex, u"at 0x1A"},
                                   {kDecimal, u"26"},    {kList, u"1, 2, c"}, {kComma, u", "},
                                   {kDigits, u"09"},     {kTrue, u"true"},    {kPattern, u"A*"},
                                   {kError, u"Too high"}};

Bytes With(IfrOp code, uint8_t operand) { return Op(code, operand); }

std::string Describe(EFI_STATUS status, const EXPRESSION_VALUE& value, EFI_HII_HANDLE strings) {
  if (IsError(status)) return "error " + std::to_string(status & ~kErrorBit);
  if (value.type == IfrType::String) {
    return "'" + sim::ToUtf8(GetHiiStringById(strings, value.number)) + "'";
  }
  if (value.type == IfrType::Boolean) return value.number ? "true" : "false";
  return value.type > IfrType::String ? "none" : std::to_string(static_cast<int64_t>(value.number));
}

TEST_F(Expressions, EveryOperator) {
  using enum IfrOp;
  const std::pair<List, std::string> cases[] = {
      {{Is(1, 3)}, "true"},
      {{Is(99, 0)}, "true"},
      {{Op(EqIdId, uint16_t{1}, uint16_t{2})}, "false"},
      {{Op(EqIdValList, uint16_t{1}, uint16_t{9}, uint16_t{7}, uint16_t{3})}, "true"},
      {{Number(2), Op(QuestionRef2), Op(This), Op(Subtract)}, "2"},
      {{Number(1), Op(QuestionRef3, uint16_t{0}, kOtherGuid)}, "42"},
      {{Number(0x10000), Op(QuestionRef2)}, "error 14"},
      {{Op(True), Op(False), Op(Or), Op(Dup), Op(And), Op(Not)}, "false"},
      {{Number(1), Op(Not)}, "error 2"},
      {{Op(Ones), Op(One), Op(LessThan)}, "true"},
      {{ifr::Text(kAbc), ifr::Text(kB), Op(GreaterEqual)}, "true"},
      {{ifr::Text(kAbc), Op(Zero), Op(Equal)}, "error 2"},
      {{Number(3), Number(1ull << 32), Op(Multiply), Number(1ull << 33), Op(Divide)}, "1"},
      {{Number(7), Number(1ull << 32), Op(Modulo)}, "7"},
      {{Number(7), Op(Zero), Op(Divide)}, "error 2"},
      {{Number(6), Number(65), Op(ShiftLeft), Number(5), Op(BitwiseNot), Op(BitwiseAnd)}, "8"},
      {{Op(True), Number(1), Number(2), Op(Conditional)}, "2"},
      {{Op(Version)}, "561"},
      {{Op(Undefined)}, "none"},
      {{Op(True), Op(True)}, "error 2"},
      {{Op(True), Op(And)}, "error 15"},
      {{Number(255), With(ToString, 2)}, "'ff'"},
      {{Number(255), With(ToString, 4)}, "error 3"},
      {{Op(True), With(ToString, 0)}, "'True'"},
      {{ifr::Text(kHex), Op(ToUint)}, "26"},
      {{ifr::Text(kDecimal), Op(ToUint)}, "0"},
      {{ifr::Text(kTrue), Op(ToBoolean)}, "true"},
      {{ifr::Text(kAbc), Op(ToBoolean)}, "none"},
      {{ifr::Text(kAbc), Op(ToUpper), ifr::Text(kB), Op(ToLower), Op(Catenate)}, "'ABCb'"},
      {{ifr::Text(kPattern), ifr::Text(kAbc), Op(Match)}, "true"},
      {{ifr::Text(kAbc), Number(1), Op(Ones), Op(Mid)}, "'bc'"},
      {{ifr::Text(kAbc), Number(9), Number(1), Op(Mid)}, "''"},
      {{ifr::Text(kAbc), ifr::Text(kB), Number(0), With(Find, 1)}, "1"},
      {{ifr::Text(kAbc), ifr::Text(kB), Number(0), With(Find, 0)}, "-1"},
      {{ifr::Text(kList), ifr::Text(kComma), Number(1), Op(Token)}, "'2'"},
      {{ifr::Text(kList), ifr::Text(kComma), Op(Ones), Op(Token)}, "''"},
      {{ifr::Text(kHex), ifr::Text(kDigits), Number(0), With(Span, 0)}, "3"},
      {{ifr::Text(kDecimal), ifr::Text(kDigits), Number(0), With(Span, 1)}, "2"},
      {{Number(kAbc), Op(StringRef2), Op(Length)}, "3"},
      {{Number(9999), Op(StringRef2)}, "''"},
      {{ifr::Text(9999), Op(Length)}, "error 14"},
      {{Number(1), Op(ToUpper)}, "error 3"},
      {{Number(10), With(RuleRef, 1), Op(Add)}, "15"},
      {{With(RuleRef, 2)}, "error 21"},
  };
  const FormDriver& driver =
      AddForm({Scope(With(Rule, 1), {ValueOf(2)}), Scope(With(Rule, 2), {With(RuleRef, 2)}),
               ifr::Numeric({1, 0}), ifr::Numeric({2, 1})},
              {3, 5}, kStrings);
  AddDriver(ifr::FormSet(kOtherGuid, {ifr::VarStore(1, kOtherGuid, "Data", 1),
                                      ifr::Form(1, {ifr::Numeric({1})})}))
      .block = {42};
  Enter();

  for (const auto& [expression, expected] : cases) {
    EXPRESSION_VALUE value;
    const Opcode holder = Opcode::Parse(Scope(Op(IfrOp::Value), expression));
    const EFI_STATUS status = EvaluateExpression(*FindQuestion(Page(1).pageId, 1), holder, value);
    EXPECT_EQ(Describe(status, value, driver.handle), expected)
        << testing::PrintToString(Join(expression));
  }
}

TEST_F(Expressions, NestedConditionsCombine) {
  AddDriver(
      FormSet(kDriverGuid,
              {VarStore(1, kDriverGuid, "Data", 4),
               Form(1, {SuppressIf({False(), GrayOutIf({True(), Checkbox({1})}), Checkbox({2, 1})}),
                        GrayOutIf({True(), SuppressIf({True(), Checkbox({3})}), Checkbox({4})}),
                        SuppressIf({Number(1), Op(IfrOp::ToUpper), Checkbox({5})}),
                        SuppressIf({Scope(False(), {Op(IfrOp::Not)}), Checkbox({6})}),
                        OneOf({7}, {Option(1), SuppressIf({Is(2, 0), Option(2)}), Option(3)})}),
               Scope(Op(IfrOp::DisableIf), {Is(2, 1), Form(2, {Checkbox({8})})})}))
      .block = Bytes(4);
  Enter();

  const auto results = [] {
    std::string digits;
    for (uint16_t id = 1; id <= 8; ++id) digits += '0' + int(EvaluateControlCondition(Control(id)));
    return digits;
  };
  EXPECT_EQ(results(), "30130100");
  EXPECT_EQ(GetQuestionOptions(Control(7)).options.size(), 2u);
  Set(2, 1);
  EXPECT_EQ(results(), "30130101");
  EXPECT_EQ(GetQuestionOptions(Control(7)).options.size(), 3u);
}

TEST_F(Expressions, TheFirstFailingCheckIsShown) {
  const List tooHigh{Op(IfrOp::This), Number(9), Op(IfrOp::GreaterThan)};
  AddForm({Numeric({1}, {SuppressIf({False(), InconsistentIf(kAbc, {False()}),
                                     InconsistentIf(kError, tooHigh)})}),
           String({2, 2}, 4, {NoSubmitIf(kB, {Op(IfrOp::This), Text(kAbc), Op(IfrOp::Equal)})})},
          Bytes(16), kStrings);
  Enter();
  EXPECT_FALSE(CheckInconsistentIf(Page(1).pageId) || CheckNoSubmitIf());

  Set(1, 10);
  SetQuestionText(Control(2), u"abc");
  EXPECT_TRUE(CheckInconsistentIf(Page(1).pageId));
  EXPECT_TRUE(CheckNoSubmitIf());
  EXPECT_THAT(notices, ElementsAre("Inconsistency error: Too high", "Submit error: B"));
}

TEST_F(Expressions, AFormMapQuestionReadsAndWritesThroughItsExpressions) {
  const auto field = [](IfrOp code, uint16_t offset) {
    return Op(code, uint16_t{1}, offset, IfrType::Uint8);
  };
  const Bytes read = Scope(field(IfrOp::Get, 0),
                           {Number(4), Op(IfrOp::Modulo),
                            Scope(Op(IfrOp::Map), {Number(1), Number(10), Number(2), Number(20)})});
  const Bytes write = Scope(Op(IfrOp::This), {Number(20), Op(IfrOp::Equal), Number(7), Number(8),
                                              Op(IfrOp::Conditional), field(IfrOp::Set, 2)});
  const Bytes formMap = Op(IfrOp::FormMap, uint16_t{1}, uint16_t{5}, kOtherGuid, uint16_t{6},
                           EFI_HII_STANDARD_FORM_GUID);
  AddDriver(FormSet(kDriverGuid, {VarStore(1, kDriverGuid, "Data", 3), Form(2, {}),
                                  Scope(formMap, {Numeric({1, 0}),
                                                  Numeric({2, 1}, {Op(IfrOp::Read), read,
                                                                   Op(IfrOp::Write), write})})}))
      .block = {6, 0, 0};
  Enter();
  EXPECT_EQ(Page(1).titleId, 6);

  EvaluateControlCondition(Control(2));
  EXPECT_EQ(Cached(Control(2).variableIndex), (Bytes{6, 20, 8}));
  Set(1, 3);  // which the map does not know
  Set(2, 1);
  EvaluateControlCondition(Control(2));
  EXPECT_EQ(Cached(Control(2).variableIndex), (Bytes{3, 1, 7}));
}

}  // namespace

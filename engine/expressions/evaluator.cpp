#include "engine/expressions/evaluator.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/expressions/operators.h"
#include "engine/forms/form_packages.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_cache.h"
#include "platform/runtime/byte_reader.h"

namespace {

// Rules may refer to rules, also to themselves, and to each one many times.
constexpr size_t kMaxRuleDepth = 16;
constexpr size_t kMaxRulesPerExpression = 1024;

size_t GetNumberWidth(const CONTROL_INFO& question) {
  return std::min(GetQuestionWidth(question.question), sizeof(uint64_t));
}

EFI_STATUS ReadQuestion(const CONTROL_INFO& question, EXPRESSION_VALUE& value) {
  value.number = 0;
  return GetVariableValue(question.variableIndex, GetQuestionOffset(question),
                          GetNumberWidth(question), &value.number);
}

bool IsLivePage(size_t pageId) {
  const PAGE_INFO* page = GetPageRecord(pageId);
  return page && page->IsLive();
}

// The records of a question's checks follow its own.
const CONTROL_INFO* FindCheckedQuestion(const CONTROL_INFO& check) {
  for (size_t index = check.indexInPage; index-- > 0;) {
    const CONTROL_INFO* before = GetPageControl(check.pageId, index);
    if (!before || (!before->IsCheck() && before->type != ControlType::None)) return before;
  }
  return nullptr;
}

// Null unless exactly one form set's first page belongs to the device.
const PAGE_INFO* FindTopPageOfDevice(std::u16string_view pathText) {
  const std::vector<EFI_HII_HANDLE> handles = FindFormSetsByDevicePath(pathText);
  return handles.size() == 1 ? FindPageByHandle(handles.front()) : nullptr;
}

class Evaluator {
 public:
  explicit Evaluator(const CONTROL_INFO& control) : control_(control), stack_(control.hiiHandle) {}

  EFI_STATUS Evaluate(const Opcode& holder, EXPRESSION_VALUE& result) {
    Run(holder);
    result = stack_.Pop();
    return stack_.Status();
  }

 private:
  // The expression ends at an END or at the first statement, and must leave exactly one value.
  void Run(const Opcode& holder) {
    const size_t outerOperands = stack_.Size();
    for (Opcode at = holder.Next(); stack_.Ok() && IsExpressionOp(at.Code()); at = at.Next()) {
      Apply(at);
    }
    if (stack_.Size() <= outerOperands) stack_.Fail(EFI_ACCESS_DENIED);
    if (stack_.Size() > outerOperands + 1) stack_.Fail(EFI_INVALID_PARAMETER);
  }

  void Apply(const Opcode& opcode) {
    const auto operands = opcode.As<EFI_IFR_EQ_ID_VAL>();
    const IfrOp code = opcode.Code();
    switch (code) {
      case IfrOp::EqIdVal: return stack_.PushBoolean(Ask(operands.QuestionId) == operands.Value);
      case IfrOp::EqIdId: return CompareQuestions(opcode.As<EFI_IFR_EQ_ID_ID>());
      case IfrOp::EqIdValList: return CompareWithList(opcode);
      case IfrOp::QuestionRef1: return stack_.PushNumber(Ask(operands.QuestionId));
      case IfrOp::QuestionRef2: return stack_.PushNumber(Ask(stack_.PopId()));
      case IfrOp::QuestionRef3: return AskOtherFormSet(opcode.As<EFI_IFR_QUESTION_REF3>());
      case IfrOp::RuleRef: return RunRule(opcode.As<EFI_IFR_BYTE_OPERAND>().Operand);
      case IfrOp::This: return PushThis();
      default: break;
    }
    if (!ApplyConstant(opcode, stack_) && !ApplyLogic(code, stack_) &&
        !ApplyComparison(code, stack_) && !ApplyArithmetic(code, stack_)) {
      ApplyStringOperator(opcode, stack_);
    }
  }

  uint64_t Ask(EFI_QUESTION_ID questionId) { return Ask(questionId, control_.pageId); }

  uint64_t Ask(EFI_QUESTION_ID questionId, size_t pageId) {
    EXPRESSION_VALUE value;
    stack_.Fail(GetQuestionValue(questionId, pageId, value));
    return value.number;
  }

  void CompareQuestions(const EFI_IFR_EQ_ID_ID& ids) {
    stack_.PushBoolean(Ask(ids.QuestionId1) == Ask(ids.QuestionId2));
  }

  void CompareWithList(const Opcode& opcode) {
    const auto list = opcode.As<EFI_IFR_EQ_ID_VAL_LIST>();
    const auto value = static_cast<uint16_t>(Ask(list.QuestionId));
    ByteReader in(opcode.Tail<EFI_IFR_EQ_ID_VAL_LIST>());
    bool found = false;
    for (size_t i = 0; i < list.ListLength && in.Remaining() >= sizeof(value); ++i) {
      found |= in.U16() == value;
    }
    stack_.PushBoolean(found);
  }

  void AskOtherFormSet(const EFI_IFR_QUESTION_REF3& reference) {
    const EFI_QUESTION_ID questionId = stack_.PopId();
    const EFI_GUID formSet = reference.Guid;
    const PAGE_INFO* page = GetPageRecord(control_.pageId);
    if (formSet != EFI_GUID{}) {
      page = FindPageByFormSetGuid(formSet);
    } else if (reference.DevicePath != 0) {
      page = FindTopPageOfDevice(GetHiiStringById(control_.hiiHandle, reference.DevicePath));
    }
    if (!page) return stack_.Fail(EFI_INVALID_PARAMETER);
    stack_.PushNumber(Ask(questionId, page->pageId));
  }

  void RunRule(uint8_t ruleId) {
    const CONTROL_INFO* rule = FindRule(control_.pageId, ruleId);
    if (!rule) return stack_.Fail(EFI_NOT_FOUND);
    if (ruleDepth_ == kMaxRuleDepth || ++rulesRun_ > kMaxRulesPerExpression) {
      return stack_.Fail(EFI_ABORTED);
    }
    ++ruleDepth_;
    Run(rule->question);
    --ruleDepth_;
  }

  // Only a check sees a STRING question as its text.
  void PushThis() {
    const CONTROL_INFO* question = control_.IsCheck() ? FindCheckedQuestion(control_) : &control_;
    if (!question) return stack_.Fail(EFI_UNSUPPORTED);
    if (control_.IsCheck() && question->type == ControlType::String) {
      const std::u16string text = GetQuestionText(*question);
      return text.empty() ? stack_.Fail(EFI_NOT_STARTED) : stack_.PushText(text);
    }
    EXPRESSION_VALUE value{IfrType::Uint64};
    stack_.Fail(ReadQuestion(*question, value));
    stack_.Push(value);
  }

  const CONTROL_INFO& control_;
  OperandStack stack_;
  size_t ruleDepth_ = 0;
  size_t rulesRun_ = 0;
};

class FormMapEvaluator {
 public:
  explicit FormMapEvaluator(const CONTROL_INFO& control) : control_(control), stack_(nullptr) {}

  EXPRESSION_VALUE Evaluate(const Opcode& first) {
    const Opcode end = first.AfterScope();
    for (Opcode at = first; at != end && stack_.Ok();) {
      Apply(at);
      at = at.Is(IfrOp::Map) ? at.AfterScope() : at.Next();
    }
    const EXPRESSION_VALUE result = stack_.Pop();
    return stack_.Ok() ? result : kUndefined;
  }

 private:
  static constexpr EXPRESSION_VALUE kUndefined{IfrType::Undefined};

  void Apply(const Opcode& opcode) {
    const IfrOp code = opcode.Code();
    switch (code) {
      case IfrOp::Undefined: return stack_.Fail(EFI_UNSUPPORTED);
      case IfrOp::This: return PushThis();
      case IfrOp::Conditional: return Choose();
      case IfrOp::Map: return Map(opcode);
      case IfrOp::Get: return Get(opcode.As<EFI_IFR_GET>());
      case IfrOp::Set: return Set(opcode.As<EFI_IFR_GET>());
      default: break;
    }
    if (ApplyComparison(code, stack_)) {
      stack_.Push({IfrType::Uint8, stack_.Pop().number});
    } else if (!ApplyConstant(opcode, stack_)) {
      ApplyArithmetic(code, stack_);
    }
  }

  void PushThis() {
    EXPRESSION_VALUE value{IfrType::Uint64};
    stack_.Fail(GetQuestionValue(control_.questionId, control_.pageId, value));
    stack_.Push(value);
  }

  void Choose() {
    const EXPRESSION_VALUE ifTrue = stack_.Pop();
    const EXPRESSION_VALUE ifFalse = stack_.Pop();
    stack_.Push(stack_.Pop().IsTrue() ? ifTrue : ifFalse);
  }

  // The scope holds pairs of constants: a value to match, and its result.
  void Map(const Opcode& map) {
    const EXPRESSION_VALUE value = stack_.Pop();
    OperandStack pair(nullptr);
    for (const Opcode& constant : map.Children()) {
      if (!ApplyConstant(constant, pair) || pair.Size() < 2) continue;
      const EXPRESSION_VALUE result = pair.Pop();
      if (pair.Pop().number == value.number && value.type < IfrType::String) {
        return stack_.Push(result);
      }
    }
    stack_.Push(kUndefined);
  }

  static size_t GetFieldWidth(const EFI_IFR_GET& field) {
    return std::min(GetTypeWidth(field.VarStoreType), sizeof(uint64_t));
  }

  void Get(const EFI_IFR_GET& field) {
    const std::optional<uint32_t> index = FindVariableIndex(field.VarStoreId, control_);
    if (!index) return stack_.Fail(EFI_NOT_FOUND);
    EXPRESSION_VALUE value{field.VarStoreType};
    stack_.Fail(GetVariableValue(*index, field.VarStoreInfo, GetFieldWidth(field), &value.number));
    stack_.Push(value);
  }

  void Set(const EFI_IFR_GET& field) {
    const std::optional<uint32_t> index = FindVariableIndex(field.VarStoreId, control_);
    const EXPRESSION_VALUE value = stack_.Pop();
    if (index && stack_.Ok() && value.type != IfrType::Undefined) {
      SetVariableValue(*index, field.VarStoreInfo, GetFieldWidth(field), &value.number);
    }
    stack_.Push(value);
  }

  const CONTROL_INFO& control_;
  OperandStack stack_;
};

}  // namespace

EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, const Opcode& holder,
                              EXPRESSION_VALUE& result) {
  return Evaluator(control).Evaluate(holder, result);
}

EXPRESSION_VALUE EvaluateCondition(const Opcode& first, const CONTROL_INFO& control) {
  return FormMapEvaluator(control).Evaluate(first);
}

EFI_STATUS GetQuestionValue(EFI_QUESTION_ID questionId, size_t pageId, EXPRESSION_VALUE& value) {
  if (!IsLivePage(pageId)) return EFI_NOT_FOUND;
  const CONTROL_INFO* question = FindQuestion(pageId, questionId);
  return question ? ReadQuestion(*question, value) : EFI_SUCCESS;
}

EFI_STATUS SetQuestionValue(EFI_QUESTION_ID questionId, size_t pageId,
                            const EXPRESSION_VALUE& value) {
  if (!IsLivePage(pageId)) return EFI_NOT_FOUND;
  const CONTROL_INFO* question = FindQuestion(pageId, questionId);
  if (!question) return EFI_SUCCESS;
  return SetVariableValue(question->variableIndex, GetQuestionOffset(*question),
                          GetNumberWidth(*question), &value.number);
}

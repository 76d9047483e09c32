#include "engine/expressions/conditions.h"

#include "engine/base/hii_strings.h"
#include "engine/commit/message_boxes.h"
#include "engine/expressions/evaluator.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_details.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/services.h"

namespace {

ConditionResult GetResultIfTrue(const Opcode& condition) {
  switch (condition.Code()) {
    case IfrOp::GrayOutIf: return ConditionResult::GrayedOut;
    case IfrOp::InconsistentIf: return ConditionResult::Inconsistent;
    case IfrOp::NoSubmitIf: return ConditionResult::NoSubmit;
    default: return ConditionResult::Suppressed;
  }
}

bool Holds(const CONTROL_INFO& control, const Opcode& condition) {
  EXPRESSION_VALUE value;
  return !IsError(EvaluateExpression(control, condition, value)) && value.IsTrue();
}

// Hiding wins wherever it stands. Otherwise the outermost condition that holds decides.
ConditionResult Combine(const CONTROL_INFO& control, const std::vector<Opcode>& conditions) {
  ConditionResult result = ConditionResult::None;
  for (const Opcode& condition : conditions) {
    if (!Holds(control, condition)) continue;
    const ConditionResult own = GetResultIfTrue(condition);
    if (own == ConditionResult::Suppressed) return own;
    if (result == ConditionResult::None) result = own;
  }
  return result;
}

// Unlike VALUE, READ and WRITE usually have no scope, and their expression follows them.
EXPRESSION_VALUE RunValueExpression(const CONTROL_INFO& control, const Opcode& holder) {
  return EvaluateCondition(holder.HasScope() ? holder : holder.Next(), control);
}

void RunValueExpressions(const CONTROL_INFO& control) {
  for (const Opcode& opcode : control.question.Descendants()) {
    if (opcode.Is(IfrOp::Read)) {
      const EXPRESSION_VALUE value = RunValueExpression(control, opcode);
      if (value.type != IfrType::Undefined) {
        SetQuestionValue(control.questionId, control.pageId, value);
      }
    } else if (opcode.Is(IfrOp::Write)) {
      RunValueExpression(control, opcode);
    } else if (opcode.Is(IfrOp::Default) && opcode.Next().Is(IfrOp::Value)) {
      RunValueExpression(control, opcode.Next());
    }
  }
}

ConditionResult ApplyAccess(ControlAccess access) {
  if (gAccessLevel != AccessLevel::User) return ConditionResult::None;
  if (access == ControlAccess::GrayedForUser) return ConditionResult::GrayedOut;
  return access == ControlAccess::HiddenFromUser ? ConditionResult::Suppressed
                                                 : ConditionResult::None;
}

// A failure that cannot be shown does not count: the user could never find out what to correct.
bool ReportFailedCheck(size_t pageId, ControlType type, ConditionResult failure, StringId title) {
  for (size_t i = 0; const CONTROL_INFO* control = GetPageControl(pageId, i); ++i) {
    if (control->type != type || EvaluateControlCondition(*control) != failure) continue;
    if (!LocateProtocol<PostServicesProtocol>()) return false;
    const EFI_STRING_ID error = control->check.As<EFI_IFR_STRING_OPERAND>().StringId;
    ShowNotice(GetString(title), GetHiiStringById(control->hiiHandle, error));
    return true;
  }
  return false;
}

}  // namespace

ConditionResult EvaluateControlCondition(const CONTROL_INFO& control) {
  if (control.hasValueExpressions) RunValueExpressions(control);
  if (control.access != ControlAccess::FollowConditions) return ApplyAccess(control.access);
  const Opcode& statement = control.check ? control.check : control.question;
  std::vector<Opcode> conditions = GetEnclosingConditions(control.condition, statement);
  if (control.check && control.check != control.condition) conditions.push_back(control.check);
  return Combine(control, conditions);
}

ConditionResult EvaluateOptionCondition(const CONTROL_INFO& control, const Opcode& suppressIf,
                                        const Opcode& option) {
  return Combine(control, GetEnclosingConditions(suppressIf, option));
}

bool CheckInconsistentIf(size_t pageId) {
  return ReportFailedCheck(pageId, ControlType::InconsistentIf, ConditionResult::Inconsistent,
                           StringId::InconsistencyError);
}

bool CheckNoSubmitIf() {
  for (size_t pageId = 0; pageId < gPageList.size(); ++pageId) {
    if (ReportFailedCheck(pageId, ControlType::NoSubmitIf, ConditionResult::NoSubmit,
                          StringId::SubmitError)) {
      return true;
    }
  }
  return false;
}

std::vector<uint8_t> EvaluateDefaultExpression(const CONTROL_INFO& control) {
  for (const Opcode& opcode : control.question.Descendants()) {
    if (!opcode.Is(IfrOp::Default) || !opcode.Next().Is(IfrOp::Value)) continue;
    EXPRESSION_VALUE value;
    if (IsError(EvaluateExpression(control, opcode.Next(), value))) break;
    return StoreTypedValue(control, value.type, BytesOf(value.number));
  }
  return {};
}

#include "engine/forms/condition_lookup.h"

#include <algorithm>

#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr uint16_t kNoSuppressIfValue = 0xFFFF;

bool IsComparison(const Opcode& opcode) {
  return opcode.Is(IfrOp::EqIdVal) || opcode.Is(IfrOp::EqIdValList);
}

bool CanMarkControl(const Opcode& condition) {
  return condition.Is(IfrOp::SuppressIf) || condition.Is(IfrOp::GrayOutIf);
}

// Nothing unless the condition begins with a comparison, or with NOT and one.
std::optional<uint32_t> GetTestedVariable(const CONTROL_INFO& control, const Opcode& condition) {
  if (!CanMarkControl(condition)) return std::nullopt;
  Opcode comparison = condition.Next();
  if (comparison.Is(IfrOp::Not)) comparison = comparison.Next();
  if (!IsComparison(comparison)) return std::nullopt;
  const CONTROL_INFO* tested =
      FindQuestion(control.pageId, comparison.As<EFI_IFR_EQ_ID_VAL>().QuestionId);
  if (!tested || tested->variableIndex == kPrivateVariable) return std::nullopt;
  return tested->variableIndex;
}

const SPECIAL_RECORD* FindSpecialRecord(uint32_t variableIndex) {
  const VARIABLE_INFO* variable = GetVariableRecord(variableIndex);
  if (!variable) return nullptr;
  const auto& table = gBuiltinSetupData.conditionGuidTable;
  const auto found = std::ranges::find(table, variable->guid, &SPECIAL_RECORD::guid);
  return found != table.end() ? &*found : nullptr;
}

}  // namespace

std::vector<Opcode> GetEnclosingConditions(const Opcode& outermost, const Opcode& statement) {
  std::vector<Opcode> conditions;
  if (!IsConditionOp(outermost.Code())) return conditions;
  for (Opcode scope = statement.Parent(); scope.Offset() > outermost.Offset();
       scope = scope.Parent()) {
    if (IsConditionOp(scope.Code())) conditions.push_back(scope);
  }
  conditions.push_back(outermost);
  std::ranges::reverse(conditions);
  return conditions;
}

Opcode FindComparison(const Opcode& condition) {
  for (Opcode opcode = condition.Next(); IsExpressionOp(opcode.Code()); opcode = opcode.Next()) {
    if (IsComparison(opcode)) return opcode;
  }
  return {};
}

uint32_t GetConditionVariableIndex(const CONTROL_INFO& control) {
  return GetTestedVariable(control, control.condition).value_or(0);
}

CONDITION_TABLE_MATCH FindConditionTableEntry(const CONTROL_INFO& control) {
  for (const Opcode& condition : GetEnclosingConditions(control.condition, control.question)) {
    const std::optional<uint32_t> index = GetTestedVariable(control, condition);
    const SPECIAL_RECORD* record = index ? FindSpecialRecord(*index) : nullptr;
    if (record) return {FindComparison(condition), *index, record};
  }
  return {};
}

Opcode GetConditionOpcode(const CONTROL_INFO& control) {
  return FindConditionTableEntry(control).comparison;
}

uint16_t GetConditionValue(const CONTROL_INFO& control, const SPECIAL_RECORD** record) {
  const CONDITION_TABLE_MATCH match = FindConditionTableEntry(control);
  if (record) *record = match.record;
  if (!match.record) return kNoConditionValue;
  return match.comparison.Is(IfrOp::EqIdVal)
             ? match.comparison.As<EFI_IFR_EQ_ID_VAL>().Value
             : ReadAt<uint16_t>(match.comparison.Tail<EFI_IFR_EQ_ID_VAL_LIST>(), 0);
}

uint16_t GetSuppressIfValue(const CONTROL_INFO& control) {
  if (!control.condition.Is(IfrOp::SuppressIf)) return kNoSuppressIfValue;
  Opcode innermost;
  for (const Opcode& condition : GetEnclosingConditions(control.condition, control.question)) {
    if (condition.Is(IfrOp::SuppressIf)) innermost = condition;
  }
  for (Opcode opcode = innermost.Next(); IsExpressionOp(opcode.Code()); opcode = opcode.Next()) {
    if (opcode.Is(IfrOp::EqIdVal)) return opcode.As<EFI_IFR_EQ_ID_VAL>().Value;
  }
  return kNoSuppressIfValue;
}

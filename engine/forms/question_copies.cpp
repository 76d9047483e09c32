#include "engine/forms/question_copies.h"

#include <algorithm>

#include "engine/forms/condition_lookup.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr EFI_IFR_OP_HEADER kEnd{IfrOp::End, sizeof(EFI_IFR_OP_HEADER)};

// The bytes of a control's conditions and question, without the statements that lay between them.
class ControlDraft {
 public:
  explicit ControlDraft(CONTROL_INFO& control) : control_(control) {
    const Opcode comparison = GetConditionOpcode(control);
    for (const Opcode& condition : GetEnclosingConditions(control.condition, control.question)) {
      AppendCondition(condition, comparison);
    }
    questionAt_ = bytes_.size();
    Append(control.question.BytesWithScope());
  }

  bool PatchQuestion(size_t field, uint16_t value) {
    return field + sizeof(value) <= control_.question.Length() && Patch(questionAt_ + field, value);
  }

  bool PatchComparison(uint16_t value) { return valueAt_ != 0 && Patch(valueAt_, value); }

  void ReplaceOptions(std::span<const QUESTION_OPTION> options) {
    const Opcode& question = control_.question;
    const IfrType type = GetOptionType(question);
    const size_t width = std::max<size_t>(GetTypeWidth(type), sizeof(uint16_t));
    const auto length = static_cast<uint8_t>(sizeof(EFI_IFR_ONE_OF_OPTION) + width);
    bytes_.resize(questionAt_ + question.Length());
    bytes_[questionAt_ + offsetof(EFI_IFR_OP_HEADER, LengthAndScope)] |= kIfrScopeBit;
    for (const QUESTION_OPTION& option : options) {
      Append(BytesOf(
          EFI_IFR_ONE_OF_OPTION{{IfrOp::OneOfOption, length}, option.textId, option.flags, type}));
      Append(BytesOf(option.value).first(width));
    }
    Append(BytesOf(kEnd));
  }

  // Points the control at the draft.
  bool Commit() {
    for (size_t i = 0; i < openScopes_; ++i) Append(BytesOf(kEnd));
    const Opcode copy = Opcode::Parse(bytes_);
    const Opcode question = copy.AtOffset(questionAt_);
    if (!question) return false;
    control_.condition = questionAt_ != 0 ? copy : Opcode();
    control_.question = question;
    return true;
  }

 private:
  static IfrType GetOptionType(const Opcode& question) {
    const Opcode first = question.FindDescendant(IfrOp::OneOfOption);
    const IfrType type = first.As<EFI_IFR_ONE_OF_OPTION>().Type;
    return first && type <= IfrType::Uint64 ? type : IfrType::Uint16;
  }

  void Append(ByteView bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  bool Patch(size_t at, uint16_t value) { return WriteAt(ByteSpan(bytes_), at, value); }

  void AppendCondition(const Opcode& condition, const Opcode& comparison) {
    Append(condition.Bytes());
    if (condition.HasScope()) ++openScopes_;
    for (const Opcode& operand : condition.Children()) {
      if (!IsExpressionOp(operand.Code())) break;
      const ByteView bytes = operand.BytesWithScope();
      const size_t distance = comparison.Offset() - operand.Offset();
      if (comparison && distance < bytes.size()) {
        const size_t field = comparison.Is(IfrOp::EqIdVal) ? offsetof(EFI_IFR_EQ_ID_VAL, Value)
                                                           : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
        if (field + sizeof(uint16_t) <= comparison.Length()) {
          valueAt_ = bytes_.size() + distance + field;
        }
      }
      Append(bytes);
    }
  }

  CONTROL_INFO& control_;
  std::vector<uint8_t> bytes_;
  size_t openScopes_ = 0;
  size_t questionAt_ = 0;
  size_t valueAt_ = 0;
};

bool SetQuestionField(CONTROL_INFO& control, size_t field, uint16_t value) {
  ControlDraft draft(control);
  return draft.PatchQuestion(field, value) && draft.Commit();
}

}  // namespace

bool CloneQuestionForOptions(CONTROL_INFO& control, std::span<const QUESTION_OPTION> options) {
  if (!control.question) return false;
  ControlDraft draft(control);
  draft.ReplaceOptions(options);
  return draft.Commit();
}

bool SetConditionValue(CONTROL_INFO& control, uint16_t value) {
  ControlDraft draft(control);
  return draft.PatchComparison(value) && draft.Commit();
}

bool SetQuestionPrompt(CONTROL_INFO& control, EFI_STRING_ID promptId) {
  if (!SetQuestionField(control, offsetof(EFI_IFR_STATEMENT, Prompt), promptId)) return false;
  control.promptId = promptId;
  return true;
}

bool SetQuestionHelp(CONTROL_INFO& control, EFI_STRING_ID helpId) {
  if (!SetQuestionField(control, offsetof(EFI_IFR_STATEMENT, Help), helpId)) return false;
  control.helpId = helpId;
  return true;
}

bool SetQuestionOffset(CONTROL_INFO& control, uint16_t offset) {
  if (!SetQuestionField(control, offsetof(EFI_IFR_QUESTION, VarStoreInfo), offset)) return false;
  control.valueOffset = offset;
  return true;
}

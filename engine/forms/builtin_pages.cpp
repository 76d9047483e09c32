#include "engine/forms/builtin_pages.h"

#include "engine/forms/form_page_map.h"
#include "engine/forms/question_fields.h"
#include "engine/forms/varstores.h"
#include "engine/model/setup_data.h"

namespace {

bool HasForm(const Opcode& formSet, EFI_FORM_ID formId) {
  for (Opcode opcode = formSet.Next(); opcode;) {
    const bool isForm = opcode.Is(IfrOp::Form) || opcode.Is(IfrOp::FormMap);
    if (isForm && GetFormId(opcode) == formId) return true;
    opcode = isForm ? opcode.AfterScope() : opcode.Next();
  }
  return false;
}

Opcode FindOpcode(const FORMSET_INFO& info, uint64_t packageOffset) {
  if (packageOffset < sizeof(EFI_HII_PACKAGE_HEADER)) return {};
  return info.formSet.AtOffset(packageOffset - sizeof(EFI_HII_PACKAGE_HEADER));
}

// A check's record only names its outermost condition, which may be the check itself.
Opcode FindCheck(const CONTROL_INFO& control) {
  const IfrOp code =
      control.type == ControlType::InconsistentIf ? IfrOp::InconsistentIf : IfrOp::NoSubmitIf;
  return control.condition.Is(code) ? control.condition : control.condition.FindDescendant(code);
}

void BindValue(CONTROL_INFO& control) {
  const auto question = control.question.As<EFI_IFR_QUESTION>();
  VARIABLE_INFO* variable = GetVariableRecord(control.variableIndex);
  if (!variable || question.VarStoreId == 0 || control.question.Is(IfrOp::Ref)) {
    return AssignPrivateValue(control);
  }
  if (!variable->hiiHandle) variable->hiiHandle = control.hiiHandle;
  if (variable->kind != VarStoreKind::NameValue) control.valueOffset = question.VarStoreInfo;
}

void BindControl(CONTROL_INFO& control, const OPCODE_OFFSETS& offsets, const FORMSET_INFO& info) {
  control.hiiHandle = info.hiiHandle;
  control.question = FindOpcode(info, offsets.question);
  control.condition = FindOpcode(info, offsets.condition);
  // A package of the same length but other contents: there is nothing to show here.
  if (offsets.question != 0 && !control.question) control.type = ControlType::None;
  if (control.IsCheck()) control.check = FindCheck(control);
  if (control.question.Is(IfrOp::Checkbox)) control.type = GetCheckboxControlType(control.question);
  if (IsQuestionOp(control.question.Code())) BindValue(control);
}

}  // namespace

FORMSET_INFO* FindFormSetOfPage(const PAGE_INFO& page) {
  const FORMSET_ID id = GetPageFormSetId(page);
  for (FORMSET_INFO& info : gFormSetInfo) {
    if (info.id == id && HasForm(info.formSet, page.formId)) return &info;
  }
  return nullptr;
}

bool HasFormSetChanged(const FORMSET_INFO& formSet) {
  const BUILTIN_SETUP_DATA& builtin = gBuiltinSetupData;
  for (size_t k = 1; k < builtin.formSets.size(); ++k) {
    if (builtin.formSets[k] != formSet.id) continue;
    if (k > builtin.packageSizes.size() || builtin.packageSizes[k - 1] != formSet.packageLength) {
      return true;
    }
  }
  return false;
}

PAGE_INFO BindBuiltinPage(const BUILTIN_PAGE& builtin, const FORMSET_INFO& formSet) {
  PAGE_INFO page = builtin.page;
  page.hiiHandle = formSet.hiiHandle;
  for (CONTROL_INFO& control : page.controls) {
    BindControl(control, builtin.opcodes[control.indexInPage], formSet);
  }
  return page;
}

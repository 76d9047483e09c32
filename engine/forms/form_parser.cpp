#include "engine/forms/form_parser.h"

#include <algorithm>

#include "engine/browser/form_browser.h"
#include "engine/commit/message_boxes.h"
#include "engine/forms/form_page_map.h"
#include "engine/forms/question_details.h"
#include "engine/forms/question_fields.h"
#include "engine/forms/varstores.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/model/setup_section.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr size_t kMaxControlsPerPage = 0xFFFD;

// Nothing for an opcode that makes no record.
std::optional<ControlType> GetControlType(const Opcode& opcode) {
  switch (opcode.Code()) {
    case IfrOp::Locked:
    case IfrOp::ModalTag: return ControlType::None;
    case IfrOp::Subtitle: return ControlType::Subtitle;
    case IfrOp::Text: return ControlType::Text;
    case IfrOp::OneOf: return ControlType::OneOf;
    case IfrOp::Checkbox: return GetCheckboxControlType(opcode);
    case IfrOp::Numeric: return ControlType::Numeric;
    case IfrOp::Password: return ControlType::Password;
    case IfrOp::Action: return ControlType::Action;
    case IfrOp::ResetButton: return ControlType::ResetButton;
    case IfrOp::Ref: return ControlType::Ref;
    case IfrOp::NoSubmitIf: return ControlType::NoSubmitIf;
    case IfrOp::InconsistentIf: return ControlType::InconsistentIf;
    case IfrOp::Rule: return ControlType::Rule;
    case IfrOp::Date: return ControlType::Date;
    case IfrOp::Time: return ControlType::Time;
    case IfrOp::String: return ControlType::String;
    case IfrOp::OrderedList: return ControlType::OrderedList;
    default: return std::nullopt;
  }
}

bool IsVarStore(const Opcode& opcode) {
  return opcode.Code() >= IfrOp::VarStore && opcode.Code() <= IfrOp::VarStoreEfi;
}

// The outermost condition around `opcode` that lies inside `limit`.
Opcode FindOutermostCondition(const Opcode& opcode, const Opcode& limit) {
  Opcode outermost;
  for (Opcode scope = opcode; scope != limit; scope = scope.Parent()) {
    if (IsConditionOp(scope.Code())) outermost = scope;
  }
  return outermost;
}

bool HasValueExpressions(const Opcode& question) {
  return question.FindDescendant(IfrOp::Map) || question.FindDescendant(IfrOp::Read) ||
         question.FindDescendant(IfrOp::Write);
}

uint16_t AddFormSetId(const FORMSET_ID& id) {
  const size_t index = std::ranges::find(gFormSetList, id) - gFormSetList.begin();
  if (index == gFormSetList.size()) gFormSetList.push_back(id);
  return static_cast<uint16_t>(index);
}

// The standard method gives the title when there is one, else the first.
void ReadFormMapMethod(const Opcode& formMap, PAGE_INFO& page) {
  ByteReader in(formMap.Tail<EFI_IFR_FORM_MAP>());
  auto method = in.Read<EFI_IFR_FORM_MAP_METHOD>();
  page.titleId = method.MethodTitle;
  for (; in.Ok(); method = in.Read<EFI_IFR_FORM_MAP_METHOD>()) {
    const EFI_GUID identifier = method.MethodIdentifier;
    if (identifier != EFI_HII_STANDARD_FORM_GUID) continue;
    page.titleId = method.MethodTitle;
    page.standardFormMap = true;
    return;
  }
}

class FormSetParser {
 public:
  explicit FormSetParser(const FORMSET_INFO& info)
      : info_(info),
        varStores_(info),
        pageMap_(info.formSet, static_cast<uint16_t>(gPageList.size())) {}

  PARSED_FORM_SET Parse() {
    const size_t firstPageId = gPageList.size();
    const bool knownAtBuildTime = HasBuiltinPage(info_.id.guid);
    for (const Opcode& opcode : info_.formSet.Descendants()) {
      if (IsVarStore(opcode)) varStores_.AddVarStore(opcode);
    }
    for (const Opcode& form : pageMap_.Forms()) {
      PAGE_INFO page = StartPage(form, firstPageId + result_.pages.size());
      if (!knownAtBuildTime && page.parentPageId == kRootPageId) MakeFirstPage(page);
      ParseFormOpcodes(form, page);
      if (page.controls.size() > kMaxControlsPerPage) {
        ShowUnrecoverableError(u"Reached WKE Maximum supported Controls");
      }
      result_.pages.push_back(std::move(page));
    }
    return std::move(result_);
  }

 private:
  PAGE_INFO StartPage(const Opcode& form, size_t pageId) {
    PAGE_INFO page{.hiiHandle = info_.hiiHandle,
                   .formSetIndex = AddFormSetId(info_.id),
                   .formId = GetFormId(form),
                   .titleId = GetOpcodeTitle(form),
                   .pageId = static_cast<uint16_t>(pageId),
                   .parentPageId = pageMap_.FindParentPage(GetFormId(form))};
    if (form.Is(IfrOp::FormMap)) ReadFormMapMethod(form, page);
    size_t statements = 0;
    for (const Opcode& opcode : form.Descendants()) statements += GetControlType(opcode) ? 1 : 0;
    page.controls.reserve(statements);
    return page;
  }

  // The page through which a form set that was unknown at build time is entered.
  void MakeFirstPage(PAGE_INFO& page) {
    const EFI_GUID& guid = info_.id.guid;
    const bool isHealth = guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
    const bool isListed = !isHealth && guid != EFI_HII_USER_CREDENTIAL_FORMSET_GUID;
    page.titleId = GetOpcodeTitle(info_.formSet);
    if (!gSendFormHandles.empty()) {
      page.topLevel = gSendFormFormSetGuid ? guid == *gSendFormFormSetGuid : !isListed;
      return;
    }
    page.topLevel = true;
    page.dynamic = isListed;
    if (isListed) page.parentPageId = gDynamicPageParentId;
    if (isHealth) result_.status = EFI_ABORTED;
  }

  // `scope` is a form or, for the checks inside it, a question.
  void ParseFormOpcodes(const Opcode& scope, PAGE_INFO& page, bool forChecks = false) {
    // A question's checks hold whatever conditions the question itself lies in.
    const Opcode& conditionLimit = forChecks ? scope : info_.formSet;
    const Opcode end = scope.Descendants().end();
    uint16_t positionKey = 0;
    bool locked = false;
    for (Opcode opcode = *scope.Descendants().begin(); opcode != end;) {
      const std::optional<ControlType> type = GetControlType(opcode);
      if (!type) {
        opcode = opcode.Next();
        continue;
      }
      locked |= opcode.Is(IfrOp::Locked);
      page.modal |= opcode.Is(IfrOp::ModalTag);
      CONTROL_INFO& control = AddControl(opcode, *type, conditionLimit, page);
      control.readOnly |= locked;
      control.positionKey = positionKey;

      const bool groupsOthers = *type == ControlType::Subtitle && opcode.DescendantCount() != 0;
      if (*type == ControlType::None || groupsOthers || !opcode.HasScope()) {
        opcode = opcode.Next();
        continue;
      }
      positionKey += opcode.DescendantCount() + 1;
      if (!forChecks) ParseChecks(opcode, page);
      opcode = opcode.AfterScope();
    }
  }

  // One walk for each kind of check that the question has, and each walk records them all.
  void ParseChecks(const Opcode& question, PAGE_INFO& page) {
    for (const IfrOp check : {IfrOp::InconsistentIf, IfrOp::NoSubmitIf}) {
      if (question.FindDescendant(check)) ParseFormOpcodes(question, page, true);
    }
  }

  CONTROL_INFO& AddControl(const Opcode& opcode, ControlType type, const Opcode& conditionLimit,
                           PAGE_INFO& page) {
    CONTROL_INFO& control = page.controls.emplace_back();
    control.hiiHandle = info_.hiiHandle;
    control.type = type;
    control.usable = true;
    control.pageId = page.pageId;
    control.indexInPage = static_cast<uint32_t>(page.controls.size() - 1);
    control.condition = FindOutermostCondition(opcode, conditionLimit);
    (control.IsCheck() ? control.check : control.question) = opcode;
    if (type == ControlType::Rule) {
      control.questionId = opcode.As<EFI_IFR_BYTE_OPERAND>().Operand;
      control.condition = opcode.Next();
    } else if (type == ControlType::Subtitle) {
      control.promptId = GetOpcodeTitle(opcode);
    } else if (type != ControlType::None && !control.IsCheck()) {
      DescribeStatement(control, page);
    }
    return control;
  }

  void DescribeStatement(CONTROL_INFO& control, const PAGE_INFO& page) {
    const Opcode& opcode = control.question;
    const auto question = opcode.As<EFI_IFR_QUESTION>();
    control.promptId = question.Statement.Prompt;
    control.helpId = question.Statement.Help;
    if (control.type != ControlType::Text) control.questionId = question.QuestionId;
    control.hasValueExpressions = page.standardFormMap && HasValueExpressions(opcode);
    ParseQuestionDetails(control);
    if (IsQuestionOp(opcode.Code())) varStores_.MapVarStoreId(control);
    if (control.type == ControlType::Ref) {
      const auto ref = opcode.As<EFI_IFR_REF>();
      control.destinationPageId = pageMap_.FindFormPage(ref.FormId);
      control.targetQuestionId = ref.QuestionId;
    }
  }

  const FORMSET_INFO info_;
  VarStoreMap varStores_;
  FormPageMap pageMap_;
  PARSED_FORM_SET result_;
};

}  // namespace

bool HasBuiltinPage(const EFI_GUID& formSet) {
  const BUILTIN_SETUP_DATA& builtin = gBuiltinSetupData;
  return std::ranges::any_of(builtin.pages, [&](const BUILTIN_PAGE& known) {
    const size_t index = known.page.formSetIndex;
    return index < builtin.formSets.size() && builtin.formSets[index].guid == formSet;
  });
}

PARSED_FORM_SET ParseFormSet(const FORMSET_INFO& formSet) {
  const EFI_GUID classGuid = formSet.formSet.As<EFI_IFR_FORM_SET>().ClassGuid;
  if (classGuid != EFI_HII_PLATFORM_SETUP_FORMSET_GUID &&
      classGuid != EFI_HII_DRIVER_HEALTH_FORMSET_GUID) {
    return {.status = EFI_ABORTED};
  }
  return FormSetParser(formSet).Parse();
}

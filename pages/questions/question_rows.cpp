#include "pages/questions/question_rows.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "gui/controls/edit_box.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"
#include "pages/questions/dynamic_entries.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/ports.h"
#include "pages/questions/question_display.h"
#include "pages/questions/question_editing.h"

namespace {

using enum QuestionLayout;

constexpr EFI_FORM_ID kTuningFormId = 10009;
constexpr EFI_FORM_ID kDramTimingFormId = 10408;
constexpr EFI_FORM_ID kMemoryModuleFormId = 10082;

constexpr std::u16string_view kSeparatorPrompt = u":--:";

// In ticks of Advanced Mode.
constexpr uint8_t kReadingInterval = 3;
// Of a control's refresh period, to the ticks between reads.
constexpr uint8_t kClockPeriodDivisor = 5;
constexpr uint8_t kValuePeriodDivisor = 10;

struct ROW_SHAPE {
  ControlType type;
  QuestionLayout row;
  QuestionLayout prompt;
  WidgetKind valueKind = WidgetKind::None;
  QuestionLayout value = {};
};

// Any other control has only a prompt.
constexpr ROW_SHAPE kPlainShape = {ControlType::None, Row, Prompt};
constexpr ROW_SHAPE kShapes[] = {
    {ControlType::Ref, SubmenuRow, ButtonPrompt},
    {ControlType::Password, Row, ButtonPrompt},
    {ControlType::Action, Row, ButtonPrompt, WidgetKind::Label, ActionValue},
    {ControlType::Subtitle, TextRow, SubtitlePrompt},
    {ControlType::Text, TextRow, TextPrompt, WidgetKind::Label, TextValue},
    {ControlType::Date, DateTimeRow, Prompt, WidgetKind::DateEditor, DateValue},
    {ControlType::Time, DateTimeRow, Prompt, WidgetKind::TimeEditor, TimeValue},
    {ControlType::OneOf, Row, OneOfPrompt, WidgetKind::ComboBox, OneOfValue},
    {ControlType::Checkbox, Row, CheckBoxPrompt, WidgetKind::ToggleSwitch, CheckBoxValue},
    {ControlType::Numeric, Row, Prompt, WidgetKind::EditBox, EditValue},
    {ControlType::String, Row, Prompt, WidgetKind::EditBox, EditValue},
};

// The forms that are treated specially are the board's own; other drivers may use the same ids.
EFI_FORM_ID GetBoardFormId(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageRecord(control.pageId);
  return page && GetPageFormSetId(*page).guid == SECURE_BOOT_SETUP_FORMSET_GUID ? page->formId : 0;
}

ROW_SHAPE GetRowShape(const CONTROL_INFO& control) {
  const auto* known = std::ranges::find(kShapes, control.type, &ROW_SHAPE::type);
  ROW_SHAPE shape = known != std::end(kShapes) ? *known : kPlainShape;
  if (GetBoardFormId(control) != kMemoryModuleFormId) return shape;
  if (control.type == ControlType::Subtitle) shape.prompt = ModuleSubtitlePrompt;
  if (control.type == ControlType::Text) {
    shape.prompt = ModuleTextPrompt;
    shape.value = ModuleTextValue;
  }
  return shape;
}

uint8_t GetRefreshInterval(const CONTROL_INFO& control) {
  const uint8_t period = control.refreshPeriod;
  if (period == 0) {
    const bool isReading = control.type == ControlType::OneOf && control.interactive &&
                           GetBoardFormId(control) == kMonitorFormId;
    return isReading ? kReadingInterval : 0;
  }
  if (control.type == ControlType::Action) return period;
  const bool isClock = control.type == ControlType::Date || control.type == ControlType::Time;
  return std::max(period / (isClock ? kClockPeriodDivisor : kValuePeriodDivisor), 1);
}

bool IsOnTuningForm(const CONTROL_INFO& control) {
  const EFI_FORM_ID form = GetBoardFormId(control);
  return form == kTuningFormId || form == kDramTimingFormId;
}

// In such a box plus and minus step the value, so they cannot be typed. The texts of the tuning
// forms are numbers too, which their driver steps.
bool CommitsByItself(const CONTROL_INFO& control) {
  return control.type == ControlType::Numeric ||
         (control.type == ControlType::String && IsOnTuningForm(control));
}

std::optional<DramInfoKind> GetDramInfoKind(const CONTROL_INFO& control) {
  if (!IsOnTuningForm(control)) return std::nullopt;
  if (control.type != ControlType::OneOf && control.type != ControlType::String) {
    return std::nullopt;
  }
  return gBoardInfo.IsDramQuestion(GetQuestionPrompt(control.question));
}

// A row must not be left showing a text that its question does not have.
void CommitTypedText(GUI_NODE& row) {
  if (row.control->type != ControlType::String || CommitsByItself(*row.control)) return;
  const GUI_NODE* value = FindChildNode(&row, EditValue);
  auto* box = value ? value->WidgetAs<CEditBox>() : nullptr;
  if (box && box->GetEntry() != box->GetValue().Text()) box->OnKey(ACTION_SELECT);
}

void OnRowEvent(GUI_NODE& row, WIDGET_EVENT& event, bool reportsFocus) {
  const bool gained = event.code == EventCode::RowFocusGained;
  if (!gained && event.code != EventCode::RowFocusLost) return;
  if (!gained) CommitTypedText(row);
  if (!reportsFocus) return;
  if (gained && gCurrentTabPage) gCurrentTabPage->rememberedQuestion = GetQuestionKey(row);
  OnQuestionRowFocus(row, !gained);
}

void OnRowPartEvent(GUI_NODE& node, WIDGET_EVENT& event) {
  if (event.code == EventCode::LabelClicked) {
    FocusNode(node.parent);
  } else if (node.kind != WidgetKind::Label) {
    OnQuestionEvent(node, event);
  }
}

// The parts of a row share its question and its state.
GUI_NODE& AppendRowPart(GUI_NODE& row, ControlCode code, QuestionLayout id, WidgetKind kind) {
  GUI_NODE& part = AppendChildNode(row, id, kind);
  part.code = code;
  part.control = row.control;
  part.entry = row.entry;
  part.behaviour.state = [&part] { return part.parent ? part.parent->state : part.state; };
  return part;
}

void AppendPrompt(GUI_NODE& row, QuestionLayout id) {
  const WidgetKind kind = id == ButtonPrompt ? WidgetKind::PushButton : WidgetKind::Label;
  GUI_NODE& prompt = AppendRowPart(row, ControlCode::Prompt, id, kind);
  prompt.behaviour.value = [&prompt] { return GetRowPrompt(prompt); };
  prompt.behaviour.onEvent = OnRowPartEvent;
  prompt.behaviour.unfocusable = row.control->readOnly;
}

void AppendDramReading(GUI_NODE& row, QuestionLayout id, DramReading reading) {
  GUI_NODE& label = AppendRowPart(row, ControlCode::DramReading, id, WidgetKind::PictureLabel);
  label.behaviour.value = [prompt = GetQuestionPrompt(row.control->question), reading] {
    return gBoardInfo.GetDramText(prompt, reading);
  };
  label.behaviour.textStyle = TextStyle::Caption;
  label.refreshCountdown = label.refreshInterval = kReadingInterval;
}

void AppendPromptWithReadings(GUI_NODE& row, DramInfoKind kind) {
  if (kind == DramInfoKind::Voltage) {
    AppendPrompt(row, DramVoltagePrompt);
    AppendDramReading(row, DramVoltage, DramReading::Voltage);
    return;
  }
  AppendPrompt(row, DramTimingPrompt);
  AppendDramReading(row, DramChannelA, DramReading::ChannelA);
  AppendDramReading(row, DramChannelB, DramReading::ChannelB);
}

void BuildControlNode(GUI_NODE& row, const ROW_SHAPE& shape) {
  const CONTROL_INFO* control = row.control;
  GUI_NODE& node = AppendRowPart(row, ControlCode::Value, shape.value, shape.valueKind);
  node.behaviour.value = [control] { return MakeQuestionValue(*control); };
  if (node.kind == WidgetKind::ComboBox || node.kind == WidgetKind::EditBox) {
    node.behaviour.data = [control] { return BuildValueData(*control); };
  }
  node.behaviour.onEvent = OnRowPartEvent;
  node.behaviour.textStyle = GetQuestionTextStyle(*control);
  node.behaviour.unfocusable = control->readOnly;
  if (CommitsByItself(*control)) SetNodeAttribute(node, Attribute::AutoCommit, true);
  node.refreshCountdown = node.refreshInterval = GetRefreshInterval(*control);
}

GUI_NODE* AppendRow(GUI_NODE& list, CONTROL_INFO& control, DYNAMIC_ENTRY* entry,
                    const QUESTION_ROW_OPTIONS& options) {
  const bool isMarker = control.type == ControlType::None && !control.spacer;
  if (isMarker || control.IsCheck() || control.type == ControlType::Rule) return nullptr;

  const ROW_SHAPE shape = GetRowShape(control);
  GUI_NODE& row = AppendChildNode(list, shape.row, WidgetKind::Grid);
  row.code = ControlCode::QuestionRow;
  row.control = &control;
  row.entry = entry;
  row.behaviour.state = [&control] { return ComputeControlState(control); };
  row.behaviour.onEvent = [options](GUI_NODE& self, WIDGET_EVENT& event) {
    OnRowEvent(self, event, options.reportsFocus);
  };

  if (control.type == ControlType::Text && GetControlPrompt(control) == kSeparatorPrompt) {
    AppendChildNode(row, Separator, WidgetKind::Shape);
    return &row;
  }
  if (control.type == ControlType::Ref) AppendChildNode(row, SubmenuArrow, WidgetKind::Picture);
  if (const auto dram = options.dramReadings ? GetDramInfoKind(control) : std::nullopt) {
    AppendPromptWithReadings(row, *dram);
  } else {
    AppendPrompt(row, shape.prompt);
  }
  if (shape.valueKind != WidgetKind::None) BuildControlNode(row, shape);
  return &row;
}

}  // namespace

GUI_NODE* BuildQuestionRow(GUI_NODE& list, CONTROL_INFO& control,
                           const QUESTION_ROW_OPTIONS& options) {
  return AppendRow(list, control, nullptr, options);
}

void BuildQuestionList(GUI_NODE& list, PAGE_INFO& page) {
  const Ref<GUI_NODE> keepAlive = &list;
  list.code = ControlCode::QuestionList;
  list.page = &page;
  // Listing entries may call a driver, so the controls are counted.
  for (size_t i = 0; CONTROL_INFO* control = GetPageControl(page.pageId, i); ++i) {
    if (!IsDynamicQuestion(*control)) {
      BuildQuestionRow(list, *control);
      continue;
    }
    for (DYNAMIC_ENTRY* entry : ListDynamicEntries(*control)) {
      AppendRow(list, entry->control, entry, {});
    }
  }
}

GUI_NODE* FindQuestionList(GUI_NODE* node) {
  if (!node || node->code == ControlCode::QuestionList) return node;
  for (GUI_NODE* child : node->children) {
    if (GUI_NODE* list = child->dormant ? nullptr : FindQuestionList(child)) return list;
  }
  return nullptr;
}

QUESTION_KEY GetQuestionKey(const GUI_NODE& node) {
  if (!node.control) return {};
  return {node.control->pageId, node.control->indexInPage,
          node.entry ? node.entry->position : uint16_t{0}};
}

std::u16string GetRowPrompt(const GUI_NODE& node) {
  if (node.entry && node.entry->prompt) return node.entry->prompt();
  return node.control ? GetControlPrompt(*node.control) : std::u16string();
}

std::u16string GetRowHelp(const GUI_NODE& node) {
  if (node.entry && node.entry->help) return node.entry->help();
  if (!node.control || !node.control->question) return {};
  return GetHiiStringById(node.control->hiiHandle, GetQuestionHelp(node.control->question));
}

GUI_NODE* FindQuestionRow(GUI_NODE* root, const QUESTION_KEY& key) {
  return FindNodeIf(root, [&key](const GUI_NODE& node) {
    return node.code == ControlCode::QuestionRow && node.control && GetQuestionKey(node) == key;
  });
}

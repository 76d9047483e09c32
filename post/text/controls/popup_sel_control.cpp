#include "post/text/controls/popup_sel_control.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/order_slots.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_indices.h"
#include "post/text/screen/text_drawing.h"

namespace {

bool IsOptionOrder(uint32_t variable) {
  return variable == kBootOrderVariable || variable == kDriverOrderVariable;
}

std::optional<uint16_t> GetOptionNeighbour(uint32_t variable, size_t offset, bool up) {
  const uint16_t marker =
      variable == kBootOrderVariable ? gBootDisabledMarker : gDriverDisabledMarker;
  return GetOrderNeighbour(ParseOptionOrder(gVariableCache.View(variable)),
                           offset / sizeof(uint16_t), up, marker);
}

}  // namespace

PopupSelControl::PopupSelControl(const ControlMethods& methods) : QuestionControl(methods) {
  SetAttributes(colors_.textForeground, colors_.textBackground);
}

EFI_STATUS PopupSelControl::OnInitialize(const CONTROL_INFO& info) {
  const EFI_STATUS status = Control::OnInitialize(info);
  if (!IsError(status)) ReadOptions();
  return status;
}

EFI_STATUS PopupSelControl::OnDraw() {
  if (popup_) return popup_->Draw();
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  ReadOptions();
  SelectStoredOption();

  DrawPrompt(look);
  std::u16string text = OptionText(current_);
  if (height_ < 2) text = Ellipsize(text, Remaining(ValueWidth(), 2), Remaining(ValueWidth(), 5));
  DrawRepeated(ValueColumn(), row_, ValueWidth(), u' ', ValueAttribute(look, false));
  DrawText(ValueColumn(), ValueWidth(), u"[" + text + u"]", ValueAttribute(look, focused_));
  return EFI_SUCCESS;
}

EFI_STATUS PopupSelControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return RefreshOnTimer();
  if (info_.readOnly || !focused_) return EFI_UNSUPPORTED;
  if (popup_) {
    const size_t before = current_;
    const EFI_STATUS status = DrivePopup(event);
    const size_t selection = std::exchange(current_, before);
    if (!popup_ && popupChosen_ && selection != before) StoreOption(selection);
    return status;
  }

  const CONTROL_ACTION action = MeaningHere(event);
  if (action == ACTION_SELECT) {
    OpenPopup();
  } else if (action == ACTION_PLUS || action == ACTION_MINUS) {
    Step(action == ACTION_PLUS);
  } else {
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

size_t PopupSelControl::OnMeasure(const FRAME_LAYOUT& frame) {
  ReadOptions();
  const std::u16string text = OptionText(FindOption(GetQuestionNumber(info_)).value_or(0));
  return std::max(CountRows(u"[" + text + u"]", ValueWidth()), QuestionControl::OnMeasure(frame));
}

void PopupSelControl::ReadOptions() {
  QUESTION_OPTIONS read = GetQuestionOptions(info_);
  optionStrings_ = read.hiiHandle;
  options_ = std::move(read.options);
}

std::u16string PopupSelControl::OptionText(size_t index) const {
  return index < options_.size() ? GetHiiStringById(optionStrings_, options_[index].textId) : u"";
}

void PopupSelControl::OpenPopup() {
  if (options_.empty()) return;
  std::vector<std::u16string> texts;
  for (size_t i = 0; i < options_.size(); ++i) texts.push_back(OptionText(i));
  if (IsError(popup_.emplace().SetOptions(Prompt(), std::move(texts)))) {
    popup_.reset();
    return;
  }
  editing_ = true;
  popup_->Select(current_);
  popup_->SetCallback([this](Object&, const CONTROL_CALLBACK_DATA* choice) {
    popupDone_ = true;
    popupChosen_ = choice != nullptr;
  });
  popup_->Draw();
}

EFI_STATUS PopupSelControl::DrivePopup(ACTION_DATA& event) {
  const EFI_STATUS status = popup_->HandleAction(event);
  current_ = popup_->Selection();
  if (std::exchange(popupDone_, false)) {
    popup_.reset();
    editing_ = false;
  }
  return status;
}

std::optional<size_t> PopupSelControl::FindOption(uint64_t value) const {
  const auto found = std::ranges::find(options_, value, &QUESTION_OPTION::value);
  if (found == options_.end()) return std::nullopt;
  return found - options_.begin();
}

void PopupSelControl::SelectStoredOption() {
  const auto stored = FindOption(GetQuestionNumber(info_));
  current_ = stored.value_or(0);
  if (stored || options_.empty() || IsOptionOrder(info_.variableIndex)) return;

  const auto fallback =
      info_.DefaultWidth() != 0 ? FindOption(GetQuestionNumber(info_, true)) : std::nullopt;
  const auto smallest = std::ranges::min_element(options_, {}, &QUESTION_OPTION::value);
  current_ = fallback.value_or(smallest - options_.begin());
  SetQuestionNumber(info_, options_[current_].value);
}

void PopupSelControl::Step(bool up) {
  if (options_.empty()) return;
  if (IsOptionOrder(info_.variableIndex) || info_.variableIndex == kLegacyDevOrderVariable) {
    StepOrderSlot(up);
  } else {
    StoreOption((current_ + (up ? 1 : options_.size() - 1)) % options_.size());
  }
}

void PopupSelControl::StoreOption(size_t index) {
  current_ = index;
  const uint64_t value = options_[index].value;
  Commit(StoredForm(value));
}

void PopupSelControl::StepOrderSlot(bool up) {
  const size_t offset = GetQuestionOffset(info_);
  const auto neighbour = IsOptionOrder(info_.variableIndex)
                             ? GetOptionNeighbour(info_.variableIndex, offset, up)
                             : GetBbsGroupNeighbour(offset, up);
  if (!neighbour) return;
  const uint64_t value = *neighbour;
  RequestStore(StoredForm(value));
}

ByteView PopupSelControl::StoredForm(const uint64_t& value) const {
  return BytesOf(value).first(std::min(GetQuestionWidth(info_.question), sizeof(value)));
}

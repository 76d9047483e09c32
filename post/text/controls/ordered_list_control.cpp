#include "post/text/controls/ordered_list_control.h"

#include <algorithm>

#include "engine/values/question_value.h"
#include "engine/values/variable_indices.h"
#include "post/text/screen/text_drawing.h"

EFI_STATUS OrderedListControl::OnDraw() {
  if (popup_) return popup_->Draw();
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  ReadOptions();
  SortByStoredOrder();

  DrawPrompt(look);
  const size_t room = Remaining(ValueWidth(), column_);
  for (size_t i = 0; i < std::min(options_.size(), height_); ++i) {
    const auto text = Ellipsize(OptionText(i), Remaining(room, 2), Remaining(room, 4));
    DrawString(ValueColumn(), row_ + i, u"[" + text + u"]", ValueAttribute(look, focused_));
  }
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return RefreshOnTimer();
  if (info_.readOnly || !focused_) return EFI_UNSUPPORTED;
  if (!popup_) {
    if (MeaningHere(event) != ACTION_SELECT) return EFI_UNSUPPORTED;
    OpenPopup();
    return EFI_SUCCESS;
  }

  const EFI_STATUS status = DrivePopup(event);
  if (!popup_) {
    StoreOrderedList();
    return status;
  }
  CONTROL_ACTION action = event.Meaning();
  if (event.Pointer()) action = FollowDrag(*event.Pointer(), action);
  if (action != ACTION_PLUS && action != ACTION_MINUS) return status;
  MoveOrderedItem(action == ACTION_PLUS);
  return EFI_SUCCESS;
}

size_t OrderedListControl::OnMeasure(const FRAME_LAYOUT& frame) {
  return std::max(QuestionControl::OnMeasure(frame), options_.size());
}

void OrderedListControl::SortByStoredOrder() {
  const size_t size = GetOptionValueSize(info_);
  const std::vector<uint8_t> stored = GetQuestionBytes(info_);
  for (size_t k = 0; k < options_.size() && (k + 1) * size <= stored.size(); ++k) {
    const ByteView element = ByteView(stored).subspan(k * size, size);
    const auto found = std::find_if(options_.begin() + k, options_.end(), [&](const auto& option) {
      return SameBytes(BytesOf(option.value).first(size), element);
    });
    if (found != options_.end()) std::swap(options_[k], *found);
  }
}

CONTROL_ACTION OrderedListControl::FollowDrag(const MOUSE_EVENT_RECORD& pointer,
                                              CONTROL_ACTION action) {
  const bool near =
      pointer.row + 1 >= popup_->Row() && pointer.row <= popup_->Row() + popup_->Height() &&
      pointer.column >= popup_->Column() && pointer.column < popup_->Column() + popup_->Width();
  if (!near || action == ACTION_SELECT) return ACTION_NONE;
  const size_t heldRow = popup_->SelectedRow();
  dragging_ = action == ACTION_DRAG && (dragging_ || pointer.row == heldRow);
  if (!dragging_ || pointer.row == heldRow) return ACTION_NONE;
  return pointer.row < heldRow ? ACTION_PLUS : ACTION_MINUS;
}

void OrderedListControl::MoveOrderedItem(bool up) {
  if (!popup_->MoveSelectedItem(up)) return;
  std::swap(options_[current_], options_[popup_->Selection()]);
  current_ = popup_->Selection();
  popup_->Draw();
}

void OrderedListControl::StoreOrderedList() {
  const bool isOrderCopy =
      info_.variableIndex == kBootOrderVariable || info_.variableIndex == kLegacyDevOrderVariable;
  const size_t size = isOrderCopy ? sizeof(uint16_t) : GetOptionValueSize(info_);
  std::vector<uint8_t> value;
  for (const QUESTION_OPTION& option : options_) {
    const ByteView element = BytesOf(option.value).first(size);
    value.insert(value.end(), element.begin(), element.end());
  }
  if (!isOrderCopy) value.resize(GetMaxContainers(info_.question) * size);
  Commit(value);
}

#include "post/text/popups/popup_sel.h"

#include <algorithm>

#include "post/text/objects/setup_hot_keys.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kSideColumns = 4;  // The frame and a blank, on either side.
constexpr size_t kTitleMargin = 7;
// What the box leaves free of the screen.
constexpr size_t kFreeColumns = 6;
constexpr size_t kFreeRows = 10;

}  // namespace

EFI_STATUS PopupSel::SetOptions(std::u16string title, std::vector<std::u16string> options) {
  POPUP_SEL_LIST list{std::move(title), {}, {}};
  for (auto& option : options) list.items.push_back({std::move(option)});
  const EFI_STATUS status = SetItemList(std::move(list));
  isMenu_ = false;
  return status;
}

EFI_STATUS PopupSel::SetItemList(POPUP_SEL_LIST list) {
  isMenu_ = true;
  EraseBox();
  title_ = std::move(list.title);
  body_ = std::move(list.help);
  items_ = std::move(list.items);
  shown_ = std::ranges::count_if(items_, &POPUP_SEL_ITEM::IsShown);
  selection_ = firstVisible_ = 0;

  size_t width = 0;
  for (size_t i = 0; i < shown_; ++i) width = std::max(width, MeasureText(items_[i].text));
  if (!body_.empty()) width = std::max(width, MeasureWidestLine(body_) + kSideColumns);
  if (!title_.empty()) width = std::max(width, MeasureText(title_) + kTitleMargin);
  height_ = std::min(shown_ + 2, gScreenRows - kFreeRows);
  width_ = std::min(width, gScreenColumns - kFreeColumns) + kSideColumns + (HasScrollBar() ? 1 : 0);
  return SaveBackdrop();
}

void PopupSel::Select(size_t index) {
  if (index < items_.size() && items_[index].IsSelectable()) {
    selection_ = index;
  } else if (const auto first = std::ranges::find_if(items_, &POPUP_SEL_ITEM::IsSelectable);
             first != items_.end()) {
    selection_ = first - items_.begin();
  }
}

void PopupSel::SelectFrom(size_t index) {
  selection_ = index;
  if (!items_[index].IsSelectable()) MoveSelection(false);
}

void PopupSel::MoveSelection(bool up) {
  for (size_t distance = 1; distance < shown_; ++distance) {
    const size_t index = (selection_ + (up ? shown_ - distance : distance)) % shown_;
    if (items_[index].IsSelectable()) {
      selection_ = index;
      return;
    }
  }
}

bool PopupSel::MoveSelectedItem(bool up) {
  if (up ? selection_ == 0 : selection_ + 1 >= shown_) return false;
  const size_t neighbour = up ? selection_ - 1 : selection_ + 1;
  std::swap(items_[selection_], items_[neighbour]);
  selection_ = neighbour;
  return true;
}

EFI_STATUS PopupSel::OnDraw() {
  Popup::OnDraw();
  FollowSelection();
  for (size_t i = 0; i < VisibleRows(); ++i) DrawItem(firstVisible_ + i);
  if (HasScrollBar()) DrawScrollBar();
  return EFI_SUCCESS;
}

EFI_STATUS PopupSel::OnAction(ACTION_DATA& event) {
  if (!event.Key()) return EFI_UNSUPPORTED;
  const CONTROL_ACTION action = event.Meaning();
  const size_t page = Remaining(VisibleRows(), 1);
  if (action == ACTION_UP || action == ACTION_DOWN) {
    MoveSelection(action == ACTION_UP);
  } else if (action == ACTION_SELECT) {
    if (selection_ < shown_ && items_[selection_].IsSelectable()) Report(selection_);
  } else if (action == ACTION_ABORT) {
    Cancel();
  } else if (isMenu_) {
    HandleHotKey(*event.Key());
  } else if (action == ACTION_PAGE_UP) {
    selection_ = Remaining(selection_, page);
  } else if (action == ACTION_PAGE_DOWN) {
    selection_ = std::min(selection_ + page, Remaining(shown_, 1));
  }
  return EFI_SUCCESS;
}

// A step down scrolls by one row; a jump brings the selection to the top, as far as the list goes.
void PopupSel::FollowSelection() {
  const size_t end = firstVisible_ + VisibleRows();
  if (selection_ >= firstVisible_ && selection_ < end) return;
  const bool jumpsPastEnd = selection_ > end && selection_ + VisibleRows() > shown_;
  const bool goesToBottom = selection_ == end || jumpsPastEnd;
  firstVisible_ = goesToBottom ? Remaining(selection_ + 1, VisibleRows()) : selection_;
  firstVisible_ = std::min(firstVisible_, shown_ - VisibleRows());
}

void PopupSel::DrawItem(size_t index) const {
  const POPUP_SEL_ITEM& item = items_[index];
  const size_t row = row_ + 1 + index - firstVisible_;
  if (item.separator) {
    DrawSeparator(row, !HasScrollBar());
    return;
  }
  uint8_t attribute = index == selection_ ? EFI_WHITE : Attribute();
  if (item.state == PostMenuItemState::Greyed) attribute = EFI_LIGHTGRAY | background_;
  const size_t room = width_ - kSideColumns - (HasScrollBar() ? 1 : 0);
  DrawRepeated(column_ + 2, row, room, u' ', attribute);
  DrawString(column_ + 2, row, CutToWidth(item.text, room), attribute);
}

void PopupSel::DrawScrollBar() const {
  const size_t rows = VisibleRows();
  const size_t thumbTop = 1 + rows * firstVisible_ / shown_;
  const size_t thumbEnd = 1 + rows * (firstVisible_ + rows - 1) / shown_;
  DrawScrollColumn(column_ + width_ - 2, row_ + 1, rows, thumbTop, thumbEnd, Attribute());
}

void PopupSel::HandleHotKey(const KEY_RECORD& key) {
  for (size_t distance = 0; distance < items_.size(); ++distance) {
    const size_t index = (selection_ + distance) % items_.size();
    const POPUP_SEL_ITEM& item = items_[index];
    const bool listens = item.IsSelectable() || item.state == PostMenuItemState::HiddenCommand;
    if (!listens || item.hotKey == KEY_HOT{} || !MatchesHotKey(key, item.hotKey)) continue;
    if (item.IsSelectable()) selection_ = index;
    Report(index);
    return;
  }
}

void PopupSel::Report(size_t index) {
  Request({CONTROL_CALLBACK_DATA::Kind::Choose, static_cast<uint32_t>(index)});
}

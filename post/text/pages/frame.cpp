#include "post/text/pages/frame.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "platform/uefi/console.h"
#include "post/text/objects/setup_hot_keys.h"
#include "post/text/pages/application.h"
#include "post/text/pages/control_factory.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr uint8_t kScrollBarAttribute = EFI_BACKGROUND_LIGHTGRAY | EFI_BLUE;

}  // namespace

Frame::Frame(const FRAME_LAYOUT& layout, size_t pageId)
    : Object(gObjectMethods<Frame>), layout_(layout), pageId_(pageId) {}

Control* Frame::FocusedControl() const {
  return focus_ && *focus_ < controls_.size() ? controls_[*focus_].get() : nullptr;
}

EFI_STATUS Frame::AddControl(const CONTROL_INFO& info) {
  Owned<Control> control = CreateControl(info.type);
  if (!control) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = control->Initialize(info); IsError(status)) return status;
  control->SetDimensions(Kind() == FrameKind::Menu ? layout_.width : GetControlWidth(layout_), 1);
  control->SetPosition(layout_.left + gControlIndent, layout_.top + controls_.size());
  Adopt(std::move(control));
  return EFI_SUCCESS;
}

void Frame::Adopt(Owned<Control> control) {
  control->SetFrameKind(Kind());
  controls_.push_back(std::move(control));
  last_ = std::min<size_t>(LastIndex(), layout_.height - 1);
}

bool Frame::SetFrameFocus(size_t index) {
  if (index >= controls_.size() || controls_[index]->SetFocus(true) != EFI_SUCCESS) return false;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (i != index) controls_[i]->SetFocus(false);
  }
  focus_ = index;
  return true;
}

void Frame::FocusFirst() {
  first_ = 0;
  for (size_t i = 0; i < controls_.size() && !SetFrameFocus(i); ++i) continue;
}

bool Frame::IsListed(size_t index) const {
  return controls_[index]->EvaluateLook() != Control::Look::Hidden;
}

size_t Frame::CountRows(size_t begin, size_t end) const {
  size_t rows = 0;
  for (size_t i = begin; i < end; ++i) rows += IsListed(i) ? controls_[i]->Height() : 0;
  return rows;
}

// Always takes one listed control, however tall, so that paging gets past it.
size_t Frame::ComputeVisibleRange(size_t from, bool up) const {
  size_t rows = CountRows(from, from + 1);
  size_t end = from;
  while (end != (up ? 0 : LastIndex())) {
    const size_t next = up ? end - 1 : end + 1;
    const size_t height = CountRows(next, next + 1);
    if (rows != 0 && height != 0 && rows + height >= layout_.height) break;
    rows += height;
    end = next;
  }
  return end;
}

void Frame::ShowFrom(size_t first) {
  first_ = first;
  last_ = ComputeVisibleRange(first, false);
}

void Frame::ShowUpTo(size_t last) {
  last_ = last;
  first_ = ComputeVisibleRange(last, true);
}

void Frame::FocusShown(bool fromBottom) {
  for (size_t i = 0; i <= last_ - first_; ++i) {
    if (SetFrameFocus(fromBottom ? last_ - i : first_ + i)) return;
  }
  DropFocus();
}

void Frame::DropFocus() {
  if (Control* focused = FocusedControl()) focused->SetFocus(false);
  focus_.reset();
}

EFI_STATUS Frame::OnDraw() {
  if (controls_.empty()) return EFI_UNSUPPORTED;
  if (Control* focused = FocusedControl()) {
    if (focused->IsEditing()) {
      focused->Draw();
      return EFI_SUCCESS;
    }
    // The help text never takes the focus, yet keeps its index so that it gets the scroll keys.
    if (Kind() != FrameKind::Help && focused->SetFocus(true) != EFI_SUCCESS) DropFocus();
  }

  const bool isRootPage = pageId_ == kRootPageId;
  for (size_t y = 0; y + 1 < layout_.height && !isRootPage; ++y) {
    DrawRepeated(layout_.left, layout_.top + y, layout_.width, u' ',
                 layout_.foreground | layout_.background);
  }
  if (Kind() == FrameKind::Questions) MeasureControls();
  const size_t totalRows = CountRows(0, controls_.size());
  if (totalRows < layout_.height) first_ = 0;
  PlaceControls();
  if (!focus_) FocusShown(false);
  for (size_t i = first_; i <= last_; ++i) controls_[i]->Draw();

  if (Kind() == FrameKind::Questions && !isRootPage) {
    const bool wasScrolling =
        std::exchange(scrolling_, controls_.size() > 1 && totalRows >= layout_.height);
    if (scrolling_ || wasScrolling) DrawScrollBar(totalRows);
  }
  MarkLinesDirty(layout_.top, layout_.top + layout_.height);
  return EFI_SUCCESS;
}

// A control that is taller than the frame is cut off at its bottom.
void Frame::MeasureControls() {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (!IsListed(i)) continue;
    const size_t rows = std::clamp<size_t>(controls_[i]->GetHeight(layout_), 1, layout_.height - 1);
    controls_[i]->SetDimensions(GetControlWidth(layout_), rows);
  }
}

void Frame::PlaceControls() {
  ShowFrom(first_);
  // A cross-reference may have put the focus on a control that is out of sight.
  if (focus_ && *focus_ < first_) ShowFrom(*focus_);
  if (focus_ && *focus_ > last_) ShowUpTo(*focus_);
  size_t row = layout_.top;
  for (size_t i = first_; i <= last_; ++i) {
    controls_[i]->SetPosition(controls_[i]->Column(), row);
    row += CountRows(i, i + 1);
  }
}

void Frame::DrawScrollBar(size_t totalRows) const {
  const size_t column = layout_.left + layout_.width;
  const size_t rows = layout_.height - 1;
  if (!scrolling_) {
    FillArea(column, layout_.top, 1, rows, kScrollBarAttribute);
    return;
  }
  const bool oneRowOver = totalRows == layout_.height;
  const size_t scale = oneRowOver ? totalRows + 1 : totalRows;
  const size_t above = CountRows(0, first_);
  const size_t length = std::max<size_t>(rows * (rows - 1) / scale, 1);
  const size_t start = oneRowOver ? above : rows * above / scale;
  const size_t thumb = 1 + std::min(start, Remaining(rows - 2, length));
  DrawScrollColumn(column, layout_.top, rows, thumb, thumb + length, kScrollBarAttribute);
}

EFI_STATUS Frame::OnAction(ACTION_DATA& event) {
  if (controls_.empty()) return EFI_UNSUPPORTED;
  if (event.Key()) return HandleKey(event);
  if (!event.Timer()) return EFI_UNSUPPORTED;
  bool handled = false;
  for (const auto& control : controls_) handled |= control->HandleAction(event) == EFI_SUCCESS;
  return HandledIf(handled);
}

EFI_STATUS Frame::HandleKey(ACTION_DATA& event) {
  if (Control* focused = FocusedControl(); focused && !IsError(focused->HandleAction(event))) {
    return EFI_SUCCESS;
  }
  if (!event.Key()) return EFI_UNSUPPORTED;
  const CONTROL_ACTION action = event.Meaning();
  const Page* page = GetCurrentTextPage();
  if ((action != ACTION_NONE || IsSetupHotKey(*event.Key())) && page != nullptr &&
      CheckInconsistentIf(page->Id())) {
    event.Clear();
    return EFI_UNSUPPORTED;
  }

  switch (action) {
    case ACTION_UP:
    case ACTION_DOWN: return MoveFrameFocus(action == ACTION_UP);
    case ACTION_PAGE_UP:
    case ACTION_HOME:
      while (FramePageUp() && action == ACTION_HOME) continue;
      return EFI_SUCCESS;
    case ACTION_PAGE_DOWN:
    case ACTION_END:
      while (FramePageDown() && action == ACTION_END) continue;
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS Frame::MoveFrameFocus(bool up) {
  const size_t edge = up ? first_ : last_;
  const auto next = [up](size_t index) { return up ? index - 1 : index + 1; };
  for (size_t i = std::clamp(focus_.value_or(edge), first_, last_); i != edge;) {
    i = next(i);
    if (SetFrameFocus(i)) return EFI_SUCCESS;
  }

  // Scrolls to the next listed control; stepping up from 0 also leaves the array.
  size_t beyond = next(edge);
  while (beyond < controls_.size() && !IsListed(beyond)) beyond = next(beyond);
  if (beyond < controls_.size()) {
    up ? ShowFrom(beyond) : ShowUpTo(beyond);
    SetFrameFocus(beyond);
    if (focus_ && (*focus_ < first_ || *focus_ > last_)) DropFocus();
    return EFI_SUCCESS;
  }

  up ? ShowUpTo(LastIndex()) : ShowFrom(0);
  FocusShown(up);
  return HandledIf(CountRows(first_, last_ + 1) != 0);
}

bool Frame::FramePageUp() {
  const bool moves = first_ != 0;
  if (moves) ShowUpTo(first_ - 1);
  if (moves && first_ == 0) ShowFrom(0);
  FocusShown(false);
  return moves;
}

bool Frame::FramePageDown() {
  const bool moves = last_ < LastIndex();
  if (moves) ShowFrom(last_ + 1);
  if (moves && last_ == LastIndex()) ShowUpTo(last_);
  FocusShown(true);
  return moves;
}

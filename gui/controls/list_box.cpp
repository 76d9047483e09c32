#include "gui/controls/list_box.h"

#include "gui/controls/option_entry.h"
#include "gui/layout/list_layout.h"

bool gPopupActive = false;
bool gPopupChosen = false;
uint16_t gPopupSelection = 0;

namespace {

constexpr int32_t kRowTextX = 10;
// While the thumb shows, the rows' text ends as far before it as it starts after the box's left
// edge. A line may run a character past its label's right padding, so the padding is not enough.
constexpr int32_t kThumbClearance = CScrollBar::kThumbInset + kRowTextX;
// What the box adds to the height of its rows.
constexpr int32_t kFrameHeight = 8;

using enum Attribute;

constexpr PER_LOOK<Attribute> kListText = {
    .normal = ListTextColour, .focus = ListFocusTextColour, .hover = ListHoverTextColour};
constexpr PER_LOOK<Attribute> kListBackground = {
    .normal = ListBackground, .focus = ListFocusBackground, .hover = ListHoverBackground};
constexpr PER_LOOK<Attribute> kRowText = {
    RowTextColour, RowFocusTextColour, {}, RowHoverTextColour, RowHoverFocusTextColour};
constexpr PER_LOOK<Attribute> kRowBackground = {
    RowBackground, RowFocusBackground, {}, RowHoverBackground, RowHoverFocusBackground};

PER_LOOK<SkColor> Overlay(PER_LOOK<SkColor> colours, const PER_LOOK<SkColor>& preferred) {
  for (const Look look : kLooks) {
    if (preferred[look] != 0) colours[look] = preferred[look];
  }
  return colours;
}

}  // namespace

CListBox::CListBox(CView* parent)
    : CContainer(parent),
      scrollBar_(Create<CScrollBar>(GetContentView(), DragAxes::Vertical)),
      listView_(Create<CView>(scrollBar_->GetView())) {
  listView_->SetAutoHeight(true);
  listView_->SetLayoutManager(Make<CVerticalListLayout>());
  scrollBar_->SetContent(listView_);
  scrollBar_->GetView()->SetPosition(GetRowInset(), GetBox().shadowSize);
  Style().fill.normal = kColorBlack;
  EnableBox(GetView());
  CContainer::UpdateStateColours();
}

void CListBox::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const GUI_ATTRIBUTE& attribute : list) {
    if (attribute.id == ListAutoSize) fitsRows_ = attribute.value.Bool();
    if (attribute.id == CloseOnOutsideRelease) closeOnOutsideRelease_ = attribute.value.Bool();
    ApplyColour(attribute);
  }
  givenHeight_ = GetView()->GetHeight();
  SetBorderColour(Style().border.normal);
  SetFillColour(Style().fill.normal);
  BuildRows();
}

void CListBox::ApplyColour(const GUI_ATTRIBUTE& attribute) {
  const auto store = [&](const PER_LOOK<Attribute>& ids, PER_LOOK<SkColor>& colours) {
    if (const auto look = FindLook(ids, attribute.id)) colours[*look] = attribute.value.Colour();
  };
  store(kListText, Style().text);
  store(kListBackground, Style().background);
  store(kRowText, rowText_);
  store(kRowBackground, rowBackground_);
}

void CListBox::SetData(ValueData data) {
  // Pages hand over the same options at every refresh.
  const auto* before = GetData<OPTION_LIST>();
  const auto* after = std::get_if<OPTION_LIST>(&data);
  const bool same = before && after && !rows_.empty() && before->entries == after->entries;
  CContainer::SetData(std::move(data));
  if (!same) BuildRows();
}

void CListBox::BuildRows() {
  const auto* options = GetData<OPTION_LIST>();
  if (!options || GetValueStyle() != ValueStyle::List) return;
  hasMarker_ = FindOptionMarker(*options).has_value();
  SetRowCount(options->entries.size() - (hasMarker_ ? 1 : 0));
  // Narrower rows are never shorter, so rows that scroll at the box's width still scroll when
  // they make room for the thumb.
  const bool scrolls = rows_.size() > kMaxVisibleRows;
  FillRows(*options, scrolls);
  if (!scrolls && AreRowsTallerThanView()) FillRows(*options, true);
  if (IsFocused()) Highlight(true);
}

void CListBox::FillRows(const OPTION_LIST& options, bool besideThumb) {
  const int32_t textRight = listView_->GetWidth() - (besideThumb ? kThumbClearance : 0);
  for (size_t i = 0; i < rows_.size(); ++i) FillRow(rows_[i], options.entries[i], textRight);
  FitToRows();
}

bool CListBox::AreRowsTallerThanView() const {
  int32_t height = 0;
  for (const CListItem* row : rows_) height += row->GetView()->GetHeight();
  return height > scrollBar_->GetView()->GetHeight();
}

void CListBox::SetRowCount(size_t count) {
  if (count < rows_.size()) {
    StopScrolling();
    listView_->SetY(0);
  }
  for (; rows_.size() > count; rows_.pop_back()) listView_->RemoveChild(rows_.back()->GetView());
  while (rows_.size() < count) {
    auto* row = Create<CListItem>(listView_, listView_->GetWidth());
    row->SetItemCallback([this](size_t index) { ChooseRow(index); }, rows_.size());
    row->SetTextStyle(TextStyle::Plain);
    row->GetContent()->SetX(kRowTextX);
    row->GetLabel()->SetVerticalAlignment(Alignment::Centre);
    rows_.push_back(row);
  }
  const size_t last = count > 0 ? count - 1 : 0;
  selected_ = std::min(selected_, last);
  current_ = std::min(current_, last);
}

void CListBox::FillRow(CListItem* row, std::u16string_view entry, int32_t textRight) {
  WIDGET_STYLE& style = row->Style();
  style.text = Overlay(Style().text, rowText_);
  style.background = Overlay(Style().background, rowBackground_);
  if (const auto coloured = ParseColouredEntry(entry)) {
    entry = coloured->text;
    style.text.normal = coloured->colour;
    style.background.normal = coloured->background;
  }
  Style().ApplyFont(row->GetLabel());
  UpdateLength(row->GetView(), Axis::Horizontal, listView_->GetWidth());
  UpdateLength(row->GetContent(), Axis::Horizontal, textRight - kRowTextX);
  row->SetText(entry);
  row->UpdateStateColours();
}

// Rows whose texts wrap are taller: then the box keeps the height that its page gave it, and they
// scroll within it.
void CListBox::FitToRows() {
  int32_t height = 0;
  for (size_t i = 0; i < GetVisibleRows(); ++i) height += rows_[i]->GetView()->GetHeight();
  if (!fitsRows_) return GetView()->SetHeight(givenHeight_ + kFrameHeight);
  height += kFrameHeight;
  GetView()->SetHeight(givenHeight_ > 0 ? std::min(height, givenHeight_) : height);
}

void CListBox::SetText(WidgetValue value) {
  CContainer::SetText(std::move(value));
  if (GetTextStyle() != TextStyle::Option || !GetValue().IsNumber()) return;
  const auto index = static_cast<uint16_t>(GetValue().Number());
  if (index < rows_.size()) selected_ = index;
  JumpTo(selected_, IsFocused());
}

void CListBox::HighlightSelected() { JumpTo(selected_, true); }

void CListBox::Highlight(bool on) {
  if (rows_.empty() || rows_[current_]->IsFocused() == on) return;
  on ? rows_[current_]->OnFocus() : rows_[current_]->OnBlur();
}

// The edge of the viewport that the new current row reaches beyond, if any.
std::optional<Edge> CListBox::SetCurrent(size_t index, bool highlighted) {
  if (rows_.empty()) return std::nullopt;
  if (index != current_) Highlight(false);
  current_ = std::min(index, rows_.size() - 1);
  Highlight(highlighted);
  StopScrolling();
  for (const Edge edge : {Edge::Leading, Edge::Trailing}) {
    if (IsBeyondView(current_, edge)) return edge;
  }
  return std::nullopt;
}

void CListBox::MoveTo(size_t index) {
  const auto edge = SetCurrent(index, true);
  if (!edge) return;
  ScrollChildIntoView(listView_, rows_[current_]->GetView(), scrollBar_->GetView(), 0,
                      Axis::Vertical, *edge);
}

void CListBox::JumpTo(size_t index, bool highlighted) {
  const auto edge = SetCurrent(index, highlighted);
  if (edge)
    PlaceChildInView(listView_, rows_[current_]->GetView(), scrollBar_->GetView(), 0, *edge);
}

bool CListBox::IsBeyondView(size_t index, Edge edge) const {
  return SticksOut(rows_[index]->GetView(), scrollBar_->GetView(), Axis::Vertical, edge);
}

// To the far end of the page that begins with the first row out of view.
void CListBox::MoveByPage(Edge towards) {
  if (hasMarker_ || rows_.empty()) return;
  const bool up = towards == Edge::Leading;
  const size_t end = up ? 0 : rows_.size() - 1;
  size_t row = current_;
  while (row != end && !IsBeyondView(row, towards)) up ? --row : ++row;
  const size_t rest = GetVisibleRows() - 1;
  MoveTo(up ? row - std::min(row, rest) : row + rest);
}

void CListBox::StepSelection(bool forward) {
  if (rows_.empty()) return;
  selected_ = (current_ + (forward ? 1 : rows_.size() - 1)) % rows_.size();
  JumpTo(selected_, IsFocused());
  // The list of a closed combo box is not focusable, yet must report.
  const Ref<CView> view = GetView();
  const bool focusable = view->IsFocusable();
  view->SetFocusable(true);
  ChooseRow(selected_);
  view->SetFocusable(focusable);
}

void CListBox::ChooseRow(size_t index) {
  if (index >= rows_.size() || !HasCallback() || !GetView()->IsFocusable()) return;
  gPopupSelection = static_cast<uint16_t>(index);
  if (!gPopupActive) return Notify(EventCode::Activate, gPopupSelection);
  gPopupChosen = true;
  GetUiSystem().SetModalExit();
}

void CListBox::ReportAbort() {
  if (GetView()->IsFocusable()) Notify(EventCode::Abort);
}

bool CListBox::OnKey(CONTROL_ACTION action) {
  const Ref<CView> keepAlive = GetView();
  switch (action) {
    case ACTION_UP: MoveTo(current_ > 0 ? current_ - 1 : 0); break;
    case ACTION_DOWN: MoveTo(current_ + 1); break;
    case ACTION_PAGE_UP: MoveByPage(Edge::Leading); break;
    case ACTION_PAGE_DOWN: MoveByPage(Edge::Trailing); break;
    case ACTION_HOME: MoveTo(0); break;
    case ACTION_END: MoveTo(rows_.size() - 1); break;
    case ACTION_SELECT: ChooseRow(current_); break;
    case ACTION_PLUS: StepSelection(true); break;
    case ACTION_MINUS: StepSelection(false); break;
    case ACTION_ABORT:
      ReportAbort();
      HighlightSelected();
      break;
    case ACTION_NEXT: return CContainer::OnKey(action);
    default: return false;
  }
  return true;
}

void CListBox::OnPressedElsewhere(const POINTER_INPUT& input) {
  // A click on a row is a press on another view too, but not one outside the list.
  if (closeOnOutsideRelease_ && !IsDescendantOf(input.hit, GetView())) {
    ReportAbort();
  }
}

void CListBox::OnFocus() {
  CContainer::OnFocus();
  Highlight(true);
}

void CListBox::OnBlur() {
  CContainer::OnBlur();
  Highlight(false);
}

void CListBox::OnWidthChanged() {
  CContainer::OnWidthChanged();
  const int32_t width = GetContentView()->GetWidth() - 2 * GetRowInset();
  if (width == listView_->GetWidth()) return;
  scrollBar_->GetView()->SetWidth(width);
  listView_->SetWidth(width);
  BuildRows();
}

void CListBox::OnHeightChanged() {
  CContainer::OnHeightChanged();
  scrollBar_->GetView()->SetHeight(GetContentView()->GetHeight() - 2 * GetBox().shadowSize);
}

#pragma once

#include <vector>

#include "gui/controls/label.h"
#include "gui/widgets/scroll_bar.h"

// While gPopupActive is set, choosing a row sets gPopupChosen and ends the modal loop instead of
// reporting. Either way the row's index is left in gPopupSelection.
extern bool gPopupActive;
extern bool gPopupChosen;
extern uint16_t gPopupSelection;

// The entries of an OPTION_LIST (with ValueStyle::List) as scrolling rows. The value, with
// TextStyle::Option, is the selected row. Reports Activate with a row's index, and Abort.
class CListBox final : public CContainer {
 public:
  static constexpr size_t kMaxVisibleRows = 10;

  explicit CListBox(CView* parent);

  size_t GetRowCount() const { return rows_.size(); }
  CListItem* GetRow(size_t index) const { return rows_[index]; }
  size_t GetSelectedIndex() const { return selected_; }
  size_t GetCurrentIndex() const { return current_; }
  // Makes the selected row the current one, highlighted and in view.
  void HighlightSelected();
  // Stores a list or row colour attribute and ignores the others.
  void ApplyColour(const GUI_ATTRIBUTE& attribute);

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void SetData(ValueData data) override;
  CView* GetContent() override { return listView_; }
  bool OnKey(CONTROL_ACTION action) override;
  void OnClick(const POINTER_INPUT& /*input*/) override {}
  void OnPressedElsewhere(const POINTER_INPUT& input) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void BuildRows();
  void SetRowCount(size_t count);
  // Beside the thumb, the rows' text leaves room for it.
  void FillRows(const OPTION_LIST& options, bool besideThumb);
  // The row's text runs from its indent to `textRight`, in the row's coordinates.
  void FillRow(CListItem* row, std::u16string_view entry, int32_t textRight);
  bool AreRowsTallerThanView() const;
  void FitToRows();
  void ChooseRow(size_t index);
  void ReportAbort();
  void Highlight(bool on);
  std::optional<Edge> SetCurrent(size_t index, bool highlighted);
  // Both bring the row into view: the first scrolls there, the second is there at once.
  void MoveTo(size_t index);
  void JumpTo(size_t index, bool highlighted);
  void MoveByPage(Edge towards);
  void StepSelection(bool forward);
  bool IsBeyondView(size_t index, Edge edge) const;
  size_t GetVisibleRows() const { return std::min(rows_.size(), kMaxVisibleRows); }
  // The rows lie just inside the outline.
  int32_t GetRowInset() const { return GetBox().shadowSize + 1; }

  CScrollBar* scrollBar_;
  CView* listView_;
  std::vector<CListItem*> rows_;
  PER_LOOK<SkColor> rowText_;
  PER_LOOK<SkColor> rowBackground_;
  size_t selected_ = 0;
  size_t current_ = 0;
  int32_t givenHeight_ = 0;
  bool fitsRows_ = true;
  bool hasMarker_ = false;
  bool closeOnOutsideRelease_ = false;
};

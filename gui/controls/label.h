#pragma once

#include <functional>

#include "gui/controls/control.h"

// Shows its value as text. A click reports LabelClicked.
class CLabel : public CTextControl {
 public:
  explicit CLabel(CView* parent);

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void UpdateStateColours() override;
  void OnClick(const POINTER_INPUT& input) override;

 private:
  void FitToText();

  int32_t fixedHeight_ = 0;
};

// A row of a list box. It takes the focus look without telling the enclosing widgets.
class CListItem : public CLabel {
 public:
  using ItemCallback = std::function<void(size_t index)>;

  CListItem(CView* parent, int32_t width);

  // Activate calls it with the index.
  void SetItemCallback(ItemCallback callback, size_t index);

  void SetAttributes(AttributeList list) override;
  void Activate() override;
  void OnClick(const POINTER_INPUT& input) override;
  void OnFocus() override;

 private:
  ItemCallback itemCallback_;
  size_t index_ = 0;
};

// A row as wide as its parent that is a widget of its own: a click or Enter reports Activate.
class CMenuItem final : public CListItem {
 public:
  explicit CMenuItem(CView* parent);

  bool OnKey(CONTROL_ACTION action) override;
  void OnFocus() override { CLabel::OnFocus(); }
};

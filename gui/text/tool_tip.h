#pragma once

#include <string_view>

#include "gui/text/text_label.h"
#include "gui/view/element.h"

// A white box with black text, hidden at first. Callers place, size and show its view.
class CToolTip final : public CElement {
 public:
  explicit CToolTip(CView* parent);

  // The text wraps in the box's current width, and the box's height follows.
  void SetText(std::u16string_view text);
  CTextLabel* GetLabel() const { return label_; }

  void OnWidthChanged() override;

 private:
  CTextLabel* label_ = nullptr;
};

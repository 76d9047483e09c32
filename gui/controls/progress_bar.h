#pragma once

#include "gui/widgets/container.h"

// A bar that fills from the left. The value is a FRACTION, or a number of hundredths.
class CProgressBar final : public CContainer {
 public:
  explicit CProgressBar(CView* parent);

  CView* GetBar() const { return bar_; }

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void SetState(WidgetState state) override;
  CView* GetContent() override { return GetView(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView* bar_;
};

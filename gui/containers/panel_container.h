#pragma once

#include "gui/widgets/container.h"

// A container whose children live in one view that fills the content view.
class CPanelContainer : public CContainer {
 public:
  CView* GetContent() final { return panel_; }

  void OnWidthChanged() final {
    CContainer::OnWidthChanged();
    panel_->SetWidth(GetContentView()->GetWidth());
  }
  void OnHeightChanged() final {
    CContainer::OnHeightChanged();
    panel_->SetHeight(GetContentView()->GetHeight());
  }

 protected:
  explicit CPanelContainer(CView* parent)
      : CContainer(parent), panel_(Create<CView>(GetContentView())) {}

 private:
  CView* panel_;
};

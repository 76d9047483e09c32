#include "gui/view/element.h"

#include "gui/view/view.h"

CView* CElement::CreateView(CView* parent) {
  CView* view = parent ? Create<CView>(parent) : new CView(nullptr);
  view->SetController(this);
  if (parent) parent->NotifyChildAdded(view);
  return view;
}

void CElement::PassToParent(void (CView::*handler)(const POINTER_INPUT&),
                            const POINTER_INPUT& input) {
  if (view_ && view_->GetParent()) (view_->GetParent()->*handler)(input);
}

void CElement::OnLeftDown(const POINTER_INPUT& input) { PassToParent(&CView::OnLeftDown, input); }

void CElement::OnLeftUp(const POINTER_INPUT& input) { PassToParent(&CView::OnLeftUp, input); }

void CElement::OnPressedElsewhere(const POINTER_INPUT& input) {
  PassToParent(&CView::OnPressedElsewhere, input);
}

// A bare view takes no clicks itself, but it does not keep them from the elements above it.
void CElement::OnClick(const POINTER_INPUT& input) {
  if (CView* above = view_ ? view_->GetControlledAncestor() : nullptr) above->OnClick(input);
}

void CElement::OnCode4(const POINTER_INPUT& input) {
  if (CView* above = view_ ? view_->GetControlledAncestor() : nullptr) above->OnCode4(input);
}

void CElement::OnMouseEnter(const POINTER_INPUT& input) {
  PassToParent(&CView::OnMouseEnter, input);
}

void CElement::OnMouseLeave(const POINTER_INPUT& input) {
  PassToParent(&CView::OnMouseLeave, input);
}

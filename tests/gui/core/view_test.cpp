/*
 * Checks the geometry of view trees and how views are found in them, by point and by focus. Most
 * expectations are read back straight after a setter, without a loop pass, so layout has to be up
 * to date by the time the setter returns. A small layout manager that stacks children also counts
 * its own nesting, which shows whether a long list is arranged recursively.
 */
#include "tests/gui/core/probe.h"
#include "tests/gui/gui_test.h"

namespace {

class View : public GuiTest {};

class Stack : public CLayoutManager {
 public:
  void Arrange(CView* view) override {
    // Setting a child's position or the list's height could lead back into this method. The depth
    // counts the calls in progress, and the highest value is kept for the test.
    deepest = std::max(deepest, ++depth);
    int32_t y = 0;
    for (CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) {
      // Hidden children take no space and keep their old position.
      if (!child->IsVisible()) continue;
      child->SetY(y);
      y += child->GetHeight();
    }
    --depth;
  }
  void ChildAdded(CView* view, CView*) override { view->Relayout(); }
  void ChildRemoved(CView* view, CView* child) override {
    child->SetId(0);  // it must still be alive
    view->Relayout();
  }
  void ApplyOrder(CView*) override {}

  int depth = 0;
  int deepest = 0;
};

TEST_F(View, AlignmentAutoSizeAndAnchorsPlaceViews) {
  CView* parent = AddView(Root(), 10, 20, 200, 100);
  CView* child = AddView(parent, 0, 0, 101, 30);
  child->SetMarginY(5);
  child->SetHorizontalAlignment(Alignment::Centre);
  child->SetVerticalAlignment(Alignment::End);
  // Centred: (200 - 101) / 2 = 49. At the end: 100 - 30 - 5 = 65. The parent's 10 and 20 are added
  // because bounds are absolute.
  EXPECT_EQ(child->GetBounds(), SkIRect::MakeXYWH(10 + 49, 20 + 65, 101, 30));
  parent->SetHeight(200);
  parent->SetX(0);
  EXPECT_EQ(child->GetBounds(), SkIRect::MakeXYWH(49, 20 + 165, 101, 30));

  parent->SetChildAnchor(child);
  // Once a child is the anchor, later children are placed relative to it: 49 + 1 = 50.
  EXPECT_EQ(AddView(parent, 1, 1, 1, 1)->GetAbsoluteX(), 50);

  CView* row = AddView(Root(), 0, 0, 0, 10);
  row->SetAutoWidth(true);
  row->SetExtraWidths(4, 6);
  AddView(row, 0, 0, 50, 40);
  AddView(row, 60, 0, 20, 40);
  // The rightmost child ends at 80, and the extra widths add 4 and 6. The height is not automatic
  // and stays 10 although the children are 40 high.
  EXPECT_EQ(row->GetBounds(), SkIRect::MakeWH(90, 10));

  parent->SetClipChildren(true);
  CView* below = AddView(child, 7, 55, 10, 10);
  // In the parent this view spans 165 + 55 = 220 to 230, which is 30 below the clipped height of
  // 200. It therefore moves up by 30, and x stays because it already fits.
  below->ScrollIntoView();
  EXPECT_EQ(below->GetX(), 7);
  EXPECT_EQ(below->GetY(), 25);
}

TEST_F(View, ALongListReflowsWithoutNesting) {
  CView* list = AddView(Root(), 0, 0, 100, 0);
  const Ref<Stack> layout = Make<Stack>();
  list->SetLayoutManager(layout);
  list->SetAutoHeight(true);
  for (int i = 0; i < 300; ++i) AddView(list, 0, 0, 100, 10);
  EXPECT_EQ(list->GetHeight(), 3000);

  list->GetFirstChild()->SetHeight(25);
  list->GetFirstChild()->GetNextSibling()->SetVisible(false);
  // 3000 + 15 for the taller first child - 10 for the hidden second one. Removing the first then
  // takes off its 25.
  EXPECT_EQ(list->GetHeight(), 3005);
  list->RemoveChild(list->GetFirstChild());
  EXPECT_EQ(list->GetLastChild()->GetY(), 2970);
  EXPECT_EQ(list->GetHeight(), 2980);
  EXPECT_EQ(layout->deepest, 1);
}

TEST_F(View, HitTestingGoesFrontToBackAndRespectsClipAndInput) {
  CView* parent = AddView(Root(), 100, 100, 50, 50);
  CView* back = AddView(parent, 40, 0, 50, 50);
  CView* front = AddView(parent, 40, 0, 50, 50);
  back->SetAcceptsInput(true);
  // The point lies outside the parent, which ends at 150, but inside both children, which end at
  // 190. Without clipping they are still hit.
  EXPECT_EQ(Root()->HitTest(180, 110, false), front);
  EXPECT_EQ(Root()->HitTest(180, 110, true), back);
  // The last entry becomes the front one, and Root, which is no child of this parent, is ignored.
  parent->ReorderChildren(std::array{front, Root(), back});
  EXPECT_EQ(Root()->HitTest(180, 110, false), back);
  parent->SetClipChildren(true);
  EXPECT_EQ(Root()->HitTest(180, 110, true), Root());
  EXPECT_EQ(Root()->HitTest(149, 110, true), back);
}

TEST_F(View, FocusSearchPrefersTheRememberedViewAndSelectionFollowsIt) {
  Probe::Log log;
  const auto focusable = [&](CView* parent) { return Create<Probe>(parent, "", log)->GetView(); };
  CView* hidden = Create<CView>(Root());
  focusable(hidden);
  hidden->SetVisible(false);
  CView* group = Create<CView>(Root());
  CView* first = focusable(group);
  CView* second = focusable(group);
  focusable(group)->SetEnabled(false);
  // The child of the hidden view and the disabled one are passed over, so the search finds the
  // first usable view forwards and the last one backwards.
  EXPECT_EQ(CView::FindFocusableForward(hidden), first);
  EXPECT_EQ(CView::FindFocusableBackward(group), second);
  group->SetRememberedFocus(second);
  EXPECT_EQ(CView::FindFocusableForward(hidden), second);

  Root()->SetSelectionTracking(true);
  // Selection follows the remembered focus from view to view: root, group, second.
  Root()->SetRememberedFocus(group);
  Root()->UpdateSelection();
  EXPECT_TRUE(second->IsSelected());
  group->SetRememberedFocus(first);
  Root()->UpdateSelection();
  EXPECT_FALSE(second->IsSelected());
  group->RemoveChild(first);
  // Removing the view clears the selection without another call to UpdateSelection.
  EXPECT_EQ(Root()->GetSelectedChild(), nullptr);
}

}  // namespace

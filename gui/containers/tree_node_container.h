#pragma once

#include "gui/containers/vertical_list_container.h"
#include "gui/layout/tree_layout.h"
#include "gui/text/text_label.h"
#include "gui/widgets/container.h"
#include "gui/widgets/navigation.h"

// One node of a tree inside a vertical list: a header with an expander, a title and an action icon,
// above its sub-nodes. Enter and the action icon report Activate with ItemCommand::ActionIcon.
class CTreeNodeContainer final : public CContainer {
 public:
  static constexpr char16_t kKind[] = u"CTreeNodeContainer";

  explicit CTreeNodeContainer(CView* parent);

  bool IsExpanded() const { return expanded_; }
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  // Collapses the node. A disabled one is hidden too, and a sub-node waits for its parent's Expand.
  void SetState(WidgetState state) override;
  CView* GetContent() override { return column_; }

  void Draw(SkCanvas& canvas) override;
  void OnClick(const POINTER_INPUT& input) override;
  void OnCode4(const POINTER_INPUT& /*input*/) override {}
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnEvent(Notification code) override;

 private:
  // Null unless the view is a tree node's.
  static CTreeNodeContainer* NodeOf(const CView* view);
  // The first node that can be shown, from the view on through its siblings.
  static CTreeNodeContainer* FindShownNode(const CView* view, Direction direction);

  void ApplyAttribute(const GUI_ATTRIBUTE& attribute);
  void SetExpanded(bool expanded);
  void SetShown(bool shown);
  void InvokeCallback();
  CTreeNodeContainer* FindParentTreeNode() const;
  CVerticalListContainer* FindEnclosingList() const;
  CTreeNodeContainer* FindOpenSubNode(Direction direction) const;
  // The neighbours in the order in which the nodes are shown, or null.
  CTreeNodeContainer* FindPrevious() const;
  CTreeNodeContainer* FindNext() const;
  void FocusPrevious();
  void FocusNext();
  void Page(Direction direction);
  void ScrollHeaderIntoView();
  void OnExpandAll(bool expanded);

  CView* column_;
  CTextLabel* title_;
  Ref<CTreeLayout> layout_ = Make<CTreeLayout>();
  uint16_t collapsedIcon_ = 0;
  uint16_t expandedIcon_ = 0;
  uint16_t actionIcon_ = 0;
  uint16_t hotActionIcon_ = 0;
  bool expandable_ = false;
  bool expanded_ = false;
  bool hot_ = false;  // the pointer is on the action icon
};

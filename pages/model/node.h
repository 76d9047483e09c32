// Every page is a tree of nodes, which get their widgets when the page is first shown.
#pragma once

#include <vector>

#include "engine/model/records.h"
#include "gui/widgets/container.h"
#include "pages/model/page_table.h"

// How much of a node the next RefreshNode does again. Each level includes the lower ones.
enum class RefreshLevel : uint8_t {
  None,
  State,
  Text,
  Rebuild,  // value data and focusability
  Remake,   // new widgets for the whole subtree
};

// The part that a node plays in showing the setup forms.
enum class ControlCode : uint8_t {
  None,
  FormPage,
  QuestionList,
  QuestionRow,
  Prompt,
  Value,
  DramReading,
};

// Which question a row shows. It stays valid when the rows are built anew.
struct QUESTION_KEY {
  uint16_t pageId = 0;
  uint32_t indexInPage = 0;
  uint16_t entry = 0;  // of a dynamic question

  bool operator==(const QUESTION_KEY&) const = default;
};

// One entry of a dynamic question: a private copy of the control, shared by the nodes of its row.
struct DYNAMIC_ENTRY : CRefCounted {
  CONTROL_INFO control;
  uint16_t position = 0;
  // In place of the control's own strings, where they are set.
  std::function<std::u16string()> prompt;
  std::function<std::u16string()> help;
};

// What a widget stands for: its id in every event. Each descriptor is part of a node.
struct GUI_CONTROL_DESCRIPTOR : CRefCounted {
  NODE_BEHAVIOUR behaviour;
  // What the node shows without a `value` in its behaviour: the text, else the string.
  WidgetValue text;
  StringId stringId = {};
  // The state last computed. A feature may set it on a node without a `state` in its behaviour.
  WidgetState state = WidgetState::Normal;

  ControlCode code = ControlCode::None;
  // Of a question row and the nodes in it. The control of a withdrawn form is a blank record.
  CONTROL_INFO* control = nullptr;
  Ref<DYNAMIC_ENTRY> entry;
  // Ticks until the question is read again, 0 for never; and what they start from.
  uint8_t refreshCountdown = 0;
  uint8_t refreshInterval = 0;
  // Of a form page and its question list.
  PAGE_INFO* page = nullptr;
  QUESTION_KEY rememberedQuestion;
};

// A node owns its children, and the page model owns the roots. Keep a NodeRef to a node, not a
// pointer: it becomes null when the node is freed, at the latest when setup ends.
struct GUI_NODE final : GUI_CONTROL_DESCRIPTOR {
  static GUI_NODE* Of(WidgetId id) { return static_cast<GUI_NODE*>(id); }

  // Both are null while the node has no widget.
  CView* View() const { return view; }
  CContainer* Widget() const { return CContainer::Of(view); }
  // `T` must be the class of the node's kind.
  template <typename T>
  T* WidgetAs() const {
    return static_cast<T*>(Widget());
  }

  void RaiseRefresh(RefreshLevel level) { refreshLevel = std::max(refreshLevel, level); }

  NodeId id;
  WidgetKind kind = WidgetKind::None;
  NODE_FRAME frame;
  AttributeList style;
  // For this node and all below it; of several tables, the nearest that knows a node's id counts.
  LayoutTable layout;
  // Applied last; see SetNodeAttribute.
  std::vector<GUI_ATTRIBUTE> attributes;

  RefreshLevel refreshLevel = RefreshLevel::Rebuild;
  // Put aside by SetNodeShown.
  bool dormant = false;
  // A page root that has the redirected-drawing window hidden while it is up.
  bool overlay = false;

  WeakRef<CView> view;
  GUI_NODE* parent = nullptr;
  std::vector<Ref<GUI_NODE>> children;

 private:
  ~GUI_NODE() override;
};

using NodeRef = WeakRef<GUI_NODE>;

// Makes a page of the rows. It lives until FreeNodeTree, or to the end of this run of setup.
GUI_NODE* BuildPage(RowTable rows, LayoutTable layout = {});

// Appends rows to a tree: those without a parent in the table go under `parent`. Returns the first.
// New nodes get their widgets at the next RefreshNode or ShowPage.
GUI_NODE& AppendRows(GUI_NODE& parent, RowTable rows);
GUI_NODE& AppendChildNode(GUI_NODE& parent, const GUI_PAGE_ROW& row);
GUI_NODE& AppendChildNode(GUI_NODE& parent, NodeId id, WidgetKind kind,
                          NODE_BEHAVIOUR behaviour = {});

// Takes a page, or a node and all below it, off the screen and frees it. Nothing for null. A node
// that is in the middle of an event lives to the end of that event, without parent or widget.
void FreeNodeTree(GUI_NODE* node);
void FreeChildNodes(GUI_NODE& parent);
// Frees the first node with each of the ids.
void RemovePageRows(GUI_NODE& root, std::initializer_list<NodeId> ids);
// For the end of setup.
void FreeAllPages();

// The roots of all pages, oldest first.
std::vector<Ref<GUI_NODE>> GetAllPages();
GUI_NODE& GetRootNode(GUI_NODE& node);

// The first node below the root that fits, parents before children; null when there is none.
GUI_NODE* FindChildNode(const GUI_NODE* root, NodeId id);
GUI_NODE* FindNodeIf(const GUI_NODE* root, const std::function<bool(const GUI_NODE&)>& fits);

// Visits a copy of the list of children, so that `visit` may change the tree.
template <typename Visit>
void ForEachChildNode(GUI_NODE& parent, Visit visit) {
  const Ref<GUI_NODE> keepAlive = &parent;
  for (const Ref<GUI_NODE>& child : std::vector(parent.children)) {
    if (child->parent == &parent) visit(*child.Get());
  }
}

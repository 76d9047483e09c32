#include "pages/model/node.h"

#include <algorithm>

#include "pages/model/node_widgets.h"

namespace {

std::vector<Ref<GUI_NODE>> gPages;

NODE_BEHAVIOUR ToNodeBehaviour(const ROW_BEHAVIOUR& row) {
  return {row.onActivate, row.onValue, row.onAbort,   row.onTick,     row.onEvent,    row.value,
          row.data,       row.state,   row.textStyle, row.valueStyle, row.unfocusable};
}

Ref<GUI_NODE> MakeNode(const GUI_PAGE_ROW& row) {
  Ref<GUI_NODE> node = Make<GUI_NODE>();
  node->id = row.id;
  node->kind = row.kind;
  node->frame = row.frame;
  node->style = row.style;
  node->stringId = row.text;
  node->behaviour = ToNodeBehaviour(row.behaviour);
  return node;
}

// `made` holds the nodes of the rows before these.
GUI_NODE* LinkRows(GUI_NODE& top, RowTable rows, std::vector<GUI_NODE*> made) {
  for (const GUI_PAGE_ROW& row : rows) {
    const auto parent = std::find_if(made.rbegin(), made.rend(), [&row](const GUI_NODE* node) {
      return row.parent && node->id == row.parent;
    });
    made.push_back(&AppendChildNode(parent != made.rend() ? **parent : top, row));
  }
  return made.front();
}

void Dismantle(GUI_NODE& node) {
  node.parent = nullptr;
  for (const Ref<GUI_NODE>& child : std::exchange(node.children, {})) Dismantle(*child);
}

}  // namespace

GUI_NODE::~GUI_NODE() { text.Wipe(); }

GUI_NODE* BuildPage(RowTable rows, LayoutTable layout) {
  GUI_NODE* root = gPages.emplace_back(MakeNode(rows.front()));
  root->layout = layout;
  return LinkRows(*root, rows.subspan(1), {root});
}

GUI_NODE& AppendRows(GUI_NODE& parent, RowTable rows) { return *LinkRows(parent, rows, {}); }

GUI_NODE& AppendChildNode(GUI_NODE& parent, const GUI_PAGE_ROW& row) {
  GUI_NODE& child = *parent.children.emplace_back(MakeNode(row));
  child.parent = &parent;
  return child;
}

GUI_NODE& AppendChildNode(GUI_NODE& parent, NodeId id, WidgetKind kind, NODE_BEHAVIOUR behaviour) {
  GUI_NODE& child = AppendChildNode(parent, {id, {}, kind});
  child.behaviour = std::move(behaviour);
  return child;
}

void FreeNodeTree(GUI_NODE* node) {
  if (!node) return;
  const Ref<GUI_NODE> keepAlive = node;
  DestroyNodeWidgets(*node);
  std::erase_if(node->parent ? node->parent->children : gPages,
                [node](const Ref<GUI_NODE>& other) { return other.Get() == node; });
  Dismantle(*node);
}

// From the end, so that a list has no rows to move up.
void FreeChildNodes(GUI_NODE& parent) {
  while (!parent.children.empty()) FreeNodeTree(parent.children.back());
}

void RemovePageRows(GUI_NODE& root, std::initializer_list<NodeId> ids) {
  for (const NodeId id : ids) FreeNodeTree(FindChildNode(&root, id));
}

void FreeAllPages() {
  while (!gPages.empty()) FreeNodeTree(gPages.back());
  gPages.shrink_to_fit();
}

std::vector<Ref<GUI_NODE>> GetAllPages() { return gPages; }

GUI_NODE& GetRootNode(GUI_NODE& node) { return node.parent ? GetRootNode(*node.parent) : node; }

GUI_NODE* FindChildNode(const GUI_NODE* root, NodeId id) {
  return FindNodeIf(root, [id](const GUI_NODE& node) { return node.id == id; });
}

GUI_NODE* FindNodeIf(const GUI_NODE* root, const std::function<bool(const GUI_NODE&)>& fits) {
  if (!root) return nullptr;
  for (GUI_NODE* child : root->children) {
    if (fits(*child)) return child;
    if (GUI_NODE* found = FindNodeIf(child, fits)) return found;
  }
  return nullptr;
}

#include "pages/model/node_layout.h"

#include <algorithm>

namespace {

// The containers scale their own spacings, so those are not among the lengths here.
GUI_ATTRIBUTE ScaleAttribute(const GUI_ATTRIBUTE& attribute) {
  switch (attribute.id) {
    case Attribute::X:
    case Attribute::Width:
    case Attribute::MarginX:
    case Attribute::TextX:
    case Attribute::TextPaddingRight:
    case Attribute::IconSize:
    case Attribute::TitleWidth:
    case Attribute::CurveOffsetX:
    case Attribute::FixedHeight:
    case Attribute::CaptionX:
    case Attribute::CaptionY:
    case Attribute::DropButtonWidth:
    case Attribute::FieldWidth: return {attribute.id, ScaleX(attribute.value.Int())};
    case Attribute::Y:
    case Attribute::Height:
    case Attribute::MarginY:
    case Attribute::CurveOffsetY:
    case Attribute::TextSize:
    case Attribute::DropButtonHeight:
    case Attribute::FieldHeight: return {attribute.id, ScaleY(attribute.value.Int())};
    default: return attribute;
  }
}

// A later value takes the place of an earlier one, so that no widget is sized twice.
void AppendAttribute(std::vector<GUI_ATTRIBUTE>& list, const GUI_ATTRIBUTE& attribute) {
  const auto earlier = std::ranges::find(list, attribute.id, &GUI_ATTRIBUTE::id);
  if (earlier != list.end()) {
    *earlier = attribute;
  } else {
    list.push_back(attribute);
  }
}

void AppendFrame(std::vector<GUI_ATTRIBUTE>& list, const NODE_FRAME& frame) {
  const GUI_ATTRIBUTE members[] = {{Attribute::X, frame.x},
                                   {Attribute::Y, frame.y},
                                   {Attribute::Width, frame.width},
                                   {Attribute::Height, frame.height}};
  for (const GUI_ATTRIBUTE& member : members) {
    if (member.value.Int() != 0) AppendAttribute(list, member);
  }
}

LayoutTable FindLayoutTable(const GUI_NODE& node) {
  for (const GUI_NODE* owner = &node; owner; owner = owner->parent) {
    const LayoutTable table = owner->layout;
    if (std::ranges::find(table, node.id, &GUI_LAYOUT_ATTRIBUTE::node) != table.end()) return table;
  }
  return {};
}

}  // namespace

void ApplyLayoutAttributes(GUI_NODE& node, LayoutTable layout) { node.layout = layout; }

void SetNodeAttribute(GUI_NODE& node, Attribute id, AttributeValue value) {
  AppendAttribute(node.attributes, {id, value});
  if (CContainer* widget = node.Widget()) widget->SetAttributes(BuildAttributeList(node));
}

std::vector<GUI_ATTRIBUTE> BuildAttributeList(const GUI_NODE& node) {
  std::vector<GUI_ATTRIBUTE> list(node.style.begin(), node.style.end());
  AppendFrame(list, node.frame);
  for (const GUI_LAYOUT_ATTRIBUTE& entry : FindLayoutTable(node)) {
    if (entry.node == node.id) AppendAttribute(list, {entry.id, entry.value});
  }
  for (const GUI_ATTRIBUTE& attribute : node.attributes) AppendAttribute(list, attribute);
  std::ranges::transform(list, list.begin(), ScaleAttribute);
  return list;
}

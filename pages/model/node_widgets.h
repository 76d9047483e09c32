// Keeping the widgets in step with their nodes. Page code changes the nodes, or what their
// behaviours return, raises their refresh levels, and then calls RefreshNode or ShowPage.
#pragma once

#include "pages/model/node.h"

// Set while a change of page has emptied the focus list: RefreshNode then lists the focusable
// widgets of all nodes again, also of those without pending work.
extern bool gPageFocusReset;

// Makes and binds the missing widgets of a subtree; a node whose parent has none gets none.
void CreateNodeWidgets(GUI_NODE& node);
// Releases the widgets of a subtree. The nodes stay, and are rebuilt when next shown.
void DestroyNodeWidgets(GUI_NODE& node);

// The following do nothing for null.

// Does the pending work of a subtree, making widgets for new nodes. A page that was never shown
// stays without widgets.
void RefreshNode(GUI_NODE* node);
// Has every text, value and state in a subtree looked at again by the next RefreshNode.
void MarkNodeRefresh(GUI_NODE* node);
// Both of these.
void UpdateNode(GUI_NODE* node);
// MarkNodeRefresh of every page, as after a change of language or of many values.
void MarkAllPagesRefresh();

// These show at once.
void SetNodeText(GUI_NODE* node, WidgetValue text);
void SetNodeText(GUI_NODE* node, StringId text);
void SetNodeState(GUI_NODE* node, WidgetState state);

// For subtrees that take turns in one place, such as the form pages. One that is not shown is
// invisible and out of the focus order, and costs nothing: it gets no widgets, and its refresh work
// waits. Showing it makes it visible at once, and the next RefreshNode catches up.
void SetNodeShown(GUI_NODE* node, bool shown);

// Gives the keyboard focus to the node's widget, or else to the first below it that takes it, and
// scrolls that into view. False when there is none, or when its page is not the current one.
bool FocusNode(GUI_NODE* node);
// Null when the focus is nowhere.
GUI_NODE* GetFocusedNode();

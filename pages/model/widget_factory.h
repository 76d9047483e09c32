#pragma once

#include "gui/view/view.h"
#include "pages/model/page_table.h"

// Makes a widget under `parent`, which owns it, and returns its view; null for WidgetKind::None.
CView* CreateNodeWidget(WidgetKind kind, CView* parent);

// Whether widgets of this kind take the keyboard focus.
bool IsFocusableKind(WidgetKind kind);

// How such a widget shows its value, unless its node says otherwise.
TextStyle GetDefaultTextStyle(WidgetKind kind);

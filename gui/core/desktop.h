#pragma once

#include "gui/core/mouse_cursor.h"
#include "gui/text/tool_tip.h"
#include "gui/view/element.h"
#include "gui/view/view.h"

// Owns the scene. The screen root holds the content root, the tool tip and the cursor; pages and
// floating windows go under the content root, whose controller is the desktop.
class CDesktop final : public CElement {
 public:
  CDesktop(int32_t width, int32_t height);

  CView* GetScreenRoot() const { return screenRoot_; }
  CView* GetContentRoot() const { return GetView(); }
  CToolTip* GetToolTip() const { return toolTip_; }
  CMouseCursor* GetCursor() const { return cursor_; }

 private:
  friend void DestroyDesktop();

  Ref<CView> screenRoot_;
  CToolTip* toolTip_;
  CMouseCursor* cursor_;
};

// The desktop is made on first use at the current screen size.
CDesktop& GetDesktop();
// For what runs as views die, which must not bring the desktop back to life: null when there is
// none, or while it is being taken apart.
CDesktop* FindDesktop();
void DestroyDesktop();

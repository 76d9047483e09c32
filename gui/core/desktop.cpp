#include "gui/core/desktop.h"

#include "gui/view/screen_surface.h"

namespace {

CDesktop* gDesktop = nullptr;

}  // namespace

CDesktop::CDesktop(int32_t width, int32_t height) : screenRoot_(Make<CView>(nullptr)) {
  screenRoot_->SetSize(width, height);
  CreateView(screenRoot_)->SetSize(width, height);
  toolTip_ = Create<CToolTip>(screenRoot_);
  cursor_ = Create<CMouseCursor>(screenRoot_);
  cursor_->GetView()->SetPosition(width / 2, height / 2);
}

CDesktop& GetDesktop() {
  if (!gDesktop) gDesktop = new CDesktop(gScreenWidth, gScreenHeight);
  return *gDesktop;
}

// The screen root goes first when the desktop is taken apart, and the tool tip and the cursor with
// it.
CDesktop* FindDesktop() { return gDesktop && gDesktop->GetScreenRoot() ? gDesktop : nullptr; }

void DestroyDesktop() {
  if (!gDesktop) return;
  // The pages go first, while their destructors can still reach the tool tip and the cursor.
  CView* content = gDesktop->GetContentRoot();
  while (CView* page = content->GetLastChild()) content->RemoveChild(page);
  gDesktop->screenRoot_ = nullptr;
  std::exchange(gDesktop, nullptr)->Release();
}

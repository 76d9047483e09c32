// What the engine asks of the text-mode application.
#include "engine/ports.h"
#include "post/text/pages/application.h"

std::optional<size_t> GetTextPageId() {
  const Page* page = GetCurrentTextPage();
  return page != nullptr ? std::optional(page->Id()) : std::nullopt;
}

void RefreshTextApplication() {
  if (gApplication != nullptr) gApplication->refresh = true;
}

void EndTextEditOnReload() {
  RefreshTextApplication();
  const Page* page = GetCurrentTextPage();
  if (page == nullptr) return;
  if (Control* focused = page->GetFrame(FrameKind::Questions).FocusedControl()) {
    focused->SetEditing(false);
  }
}

// The line of tabs at the top of a page, one for each root page.
#pragma once

#include <string>
#include <vector>

#include "post/text/objects/control.h"

class MenuControl : public Control {
 public:
  MenuControl();

  // `info.pageId` is the page that the line belongs to.
  EFI_STATUS OnInitialize(const CONTROL_INFO& info);
  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);
  EFI_STATUS OnFocus(bool focused);

 private:
  struct MENU_ITEM {
    EFI_HII_HANDLE hiiHandle;
    uint16_t pageId;
    EFI_STRING_ID titleId;
  };

  // The tabs [first, end) fit on the line together, and the current one is among them.
  struct TabGroup {
    size_t first;
    size_t end;
  };

  size_t MenuWidth() const { return width_ - 2; }
  std::u16string TabText(size_t item) const;
  TabGroup FindCurrentGroup() const;

  std::vector<MENU_ITEM> items_;
  size_t current_ = 0;
  bool onSubPage_ = false;  // Only the root page's tab is shown, and the arrow keys do nothing.
};

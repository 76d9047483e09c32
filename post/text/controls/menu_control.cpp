#include "post/text/controls/menu_control.h"

#include "engine/base/hii_strings.h"
#include "engine/model/setup_data.h"
#include "post/text/pages/application.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

namespace {

// Forms may name each other as parents, so the climb is bounded.
size_t FindRootPage(size_t pageId) {
  for (size_t depth = 0; depth < gPageList.size(); ++depth) {
    const PAGE_INFO* page = GetPageRecord(pageId);
    if (page == nullptr || page->parentPageId == kRootPageId) break;
    pageId = page->parentPageId;
  }
  return pageId;
}

}  // namespace

MenuControl::MenuControl() : Control(gControlMethods<MenuControl>) {
  SetAttributes(colors_.popupForeground, colors_.popupBackground);
}

EFI_STATUS MenuControl::OnInitialize(const CONTROL_INFO& info) {
  if (const EFI_STATUS status = Control::OnInitialize(info); IsError(status)) return status;
  const size_t root = FindRootPage(info.pageId);
  onSubPage_ = root != info.pageId;
  items_.clear();
  current_ = 0;
  for (const auto& page : gPageList) {
    if (!page->IsLive() || page->parentPageId != kRootPageId || page->topLevel) continue;
    if (page->pageId == root) current_ = items_.size();
    items_.push_back({page->hiiHandle, page->pageId, page->titleId});
  }
  return EFI_SUCCESS;
}

EFI_STATUS MenuControl::OnDraw() {
  DrawRepeated(column_, row_, MenuWidth(), u' ', Attribute());
  const TabGroup group = FindCurrentGroup();
  size_t column = column_ + 1;
  for (size_t item = group.first; item < group.end; ++item) {
    const std::u16string tab = TabText(item);
    if (item == current_) {
      DrawString(column, row_, tab, colors_.menuForeground | colors_.menuBackground);
    } else if (!onSubPage_) {
      DrawString(column, row_, tab, Attribute());
    }
    column += MeasureText(tab);
  }
  if (!onSubPage_ && group.first > 0) DrawRepeated(column_, row_, 1, Glyph::kLeft, Attribute());
  if (!onSubPage_ && group.end < items_.size()) {
    DrawRepeated(gScreenColumns - 1, row_, 1, Glyph::kRight, Attribute());
  }
  MarkLinesDirty(row_, row_);
  return EFI_SUCCESS;
}

EFI_STATUS MenuControl::OnAction(ACTION_DATA& event) {
  const Page* page = GetCurrentTextPage();
  if (!event.Key() || page == nullptr || IsModalPage(page->Id())) return EFI_UNSUPPORTED;
  const CONTROL_ACTION action = event.Meaning();
  if (action != ACTION_LEFT && action != ACTION_RIGHT) return EFI_UNSUPPORTED;
  if (onSubPage_ || items_.empty()) return EFI_SUCCESS;
  const size_t item = (current_ + (action == ACTION_LEFT ? items_.size() - 1 : 1)) % items_.size();
  Request({CONTROL_CALLBACK_DATA::Kind::ChangeRootPage, items_[item].pageId});
  return EFI_SUCCESS;
}

EFI_STATUS MenuControl::OnFocus(bool focused) {
  focused_ = focused;
  return EFI_SUCCESS;
}

std::u16string MenuControl::TabText(size_t item) const {
  const std::u16string title = GetHiiStringById(items_[item].hiiHandle, items_[item].titleId);
  return u" " + Ellipsize(title, MenuWidth() - 2, MenuWidth() - 5) + u" ";
}

MenuControl::TabGroup MenuControl::FindCurrentGroup() const {
  size_t first = 0;
  size_t used = 0;
  for (size_t item = 0; item < items_.size(); ++item) {
    const size_t width = MeasureText(TabText(item));
    used += width;
    if (item == first || used < MenuWidth() - 2) continue;
    if (item > current_) return {first, item};
    first = item;
    used = width;
  }
  return {first, items_.size()};
}

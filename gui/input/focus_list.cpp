#include "gui/input/focus_list.h"

#include <algorithm>

#include "gui/core/singleton.h"
#include "gui/core/ui_system.h"
#include "gui/view/dirty_region_manager.h"

namespace {

bool IsAmong(const CView* view, std::span<CView* const> views) {
  return std::ranges::find(views, view) != views.end();
}

}  // namespace

CFocusList& GetFocusList() { return Singleton<CFocusList>::Get(); }

// The list's size when the view is null or not listed.
size_t CFocusList::IndexOf(const CView* view) const {
  if (!view) return items_.size();
  return std::ranges::find_if(items_, [view](const ITEM& item) { return item.view == view; }) -
         items_.begin();
}

bool CFocusList::IsEnabledItem(const CView* view) const {
  const size_t index = IndexOf(view);
  return index < items_.size() && items_[index].enabled;
}

void CFocusList::AddItem(CView* view, bool enabled) {
  if (const size_t index = IndexOf(view); index < items_.size()) {
    items_[index].enabled = enabled;
    return;
  }
  if (items_.size() == items_.capacity()) {
    std::erase_if(items_, [](const ITEM& item) { return !item.view; });
  }
  items_.push_back({view, enabled});
}

void CFocusList::InsertItemsAfter(CView* view, std::span<CView* const> views) {
  if (IndexOf(view) == items_.size()) return;
  for (CView* added : views) {
    if (!added || added == view) continue;
    std::erase_if(items_, [added](const ITEM& item) { return item.view == added; });
    items_.insert(items_.begin() + IndexOf(view) + 1, {added, true});
    view = added;
  }
}

void CFocusList::RemoveItemsAfter(CView* view, std::span<CView* const> views) {
  const size_t index = IndexOf(view);
  if (index == items_.size()) return;
  items_.erase(std::remove_if(items_.begin() + index + 1, items_.end(),
                              [views](const ITEM& item) { return IsAmong(item.view, views); }),
               items_.end());
  if (IndexOf(current_) == items_.size()) current_ = nullptr;
}

void CFocusList::ReorderItems(std::span<CView* const> views) {
  std::vector<size_t> places;
  std::vector<ITEM> ordered;
  for (CView* view : views) {
    const size_t index = IndexOf(view);
    if (index == items_.size() || std::ranges::count(places, index) != 0) continue;
    places.push_back(index);
    ordered.push_back(items_[index]);
  }
  std::ranges::sort(places);
  for (size_t i = 0; i < places.size(); ++i) items_[places[i]] = ordered[i];
}

void CFocusList::Clear() {
  if (!GetUiSystem().IsMainExit()) BlurCurrent();
  items_.clear();
  current_ = nullptr;
}

// Stepping back from the first item wraps the index past the end, which ends the scan.
CView* CFocusList::Scan(size_t from, int32_t step, bool enabledOnly) const {
  for (size_t i = from; i < items_.size(); i += step) {
    if (items_[i].view && (items_[i].enabled || !enabledOnly)) return items_[i].view;
  }
  return nullptr;
}

CView* CFocusList::GetItem(FocusItem which) const {
  switch (which) {
    case FocusItem::Previous: return current_ ? Scan(IndexOf(current_) - 1, -1, true) : nullptr;
    case FocusItem::Next: return current_ ? Scan(IndexOf(current_) + 1, 1, true) : nullptr;
    case FocusItem::First: return Scan(0, 1, false);
    case FocusItem::Last: return Scan(items_.size() - 1, -1, false);
    case FocusItem::LastEnabled: return Scan(items_.size() - 1, -1, true);
    case FocusItem::FirstEnabled: return Scan(0, 1, true);
    case FocusItem::Current: return current_;
  }
  return nullptr;
}

// The view stops being current first: its handler may commit an entry and show another page.
void CFocusList::BlurCurrent() {
  if (CView* view = std::exchange(current_, nullptr)) view->NotifyBlur();
}

void CFocusList::SetFocus(CView* view) {
  if (!IsEnabledItem(view)) return;
  const WeakRef<CView> wanted = view;
  BlurCurrent();
  if (!IsEnabledItem(wanted)) return;
  if (current_ != view) BlurCurrent();  // whatever the first handler gave the focus to
  if (!IsEnabledItem(wanted)) return;
  current_ = view;
  view->NotifyFocus();
}

void CFocusList::RemoveFocus(CView* view) {
  if (view == current_) BlurCurrent();
}

void CFocusList::FocusFirst() { SetFocus(GetItem(FocusItem::FirstEnabled)); }

void CFocusList::EnsureFocus() {
  if (!IsEnabledItem(current_)) FocusFirst();
}

void CFocusList::OnKey(CONTROL_ACTION action) {
  const Ref<CView> focused = current_.Get();
  if (!focused) {
    if (CView* page = GetDirtyRegionManager().GetPageView()) page->OnKey(action);
    return;
  }
  CView* next = focused->PassesKeysToNextItem() ? Scan(IndexOf(focused) + 1, 1, false) : nullptr;
  if ((next ? next : focused.Get())->OnKey(action)) return;
  for (Ref<CView> view = focused->GetParent(); view; view = view->GetParent()) {
    if (view->OnKey(action)) return;
  }
}

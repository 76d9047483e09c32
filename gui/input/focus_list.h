#pragma once

#include <span>
#include <vector>

#include "gui/core/ref.h"
#include "gui/view/view.h"

enum class FocusItem {
  Previous = 1,  // the nearest enabled item before the current one
  Next = 2,      // the nearest enabled item after it
  First = 3,
  Last = 4,
  LastEnabled = 5,
  FirstEnabled = 6,
  Current = 7,
};

// The keyboard focus order, and the route of keys to the focused view and up its ancestors.
// A view is listed at most once and leaves the list when it dies.
class CFocusList {
 public:
  // Appends the view, or only changes whether it is enabled when it is already listed.
  void AddItem(CView* view, bool enabled);
  // Adds enabled items right after a listed view.
  void InsertItemsAfter(CView* view, std::span<CView* const> views);
  // Removes those of the views that come after a listed view; nothing is blurred.
  void RemoveItemsAfter(CView* view, std::span<CView* const> views);
  // Puts the listed views in this order into the places that they hold together.
  void ReorderItems(std::span<CView* const> views);
  void Clear();
  // Null when there is no such item.
  CView* GetItem(FocusItem which) const;

  // Nothing for an unlisted or disabled view. The focused view is blurred and focused again.
  void SetFocus(CView* view);
  void RemoveFocus(CView* view);
  void FocusFirst();
  void EnsureFocus();

  void OnKey(CONTROL_ACTION action);

 private:
  struct ITEM {
    WeakRef<CView> view;
    bool enabled;
  };

  size_t IndexOf(const CView* view) const;
  bool IsEnabledItem(const CView* view) const;
  CView* Scan(size_t from, int32_t step, bool enabledOnly) const;
  void BlurCurrent();

  std::vector<ITEM> items_;
  WeakRef<CView> current_;
};

CFocusList& GetFocusList();

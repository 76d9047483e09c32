// A list to choose from: the options of a question, or the items of a menu.
#pragma once

#include <string>
#include <vector>

#include "platform/protocols/post_services.h"
#include "post/text/popups/popup.h"

struct POPUP_SEL_ITEM {
  std::u16string text;
  bool separator = false;
  KEY_HOT hotKey = {};
  PostMenuItemState state = PostMenuItemState::Selectable;

  bool IsShown() const { return IsShownMenuItem(state); }
  bool IsSelectable() const { return !separator && state == PostMenuItemState::Selectable; }
};

struct POPUP_SEL_LIST {
  std::u16string title;
  std::u16string help;
  std::vector<POPUP_SEL_ITEM> items;  // Those that are not shown come last.
};

// Calls back with the index of the chosen item, or with null for Esc.
class PopupSel : public Popup {
 public:
  PopupSel() : Popup(gControlMethods<PopupSel>) {}

  // Both lay the box out, select the first item and, the first time, keep the screen beneath.
  EFI_STATUS SetOptions(std::u16string title, std::vector<std::u16string> options);
  EFI_STATUS SetItemList(POPUP_SEL_LIST list);

  size_t Selection() const { return selection_; }
  // Takes the first selectable item instead of one that is not.
  void Select(size_t index);
  // Takes the next selectable item instead of one that is not.
  void SelectFrom(size_t index);
  // To the next selectable item, round the ends.
  void MoveSelection(bool up);
  // Exchanges the selected item with its neighbour, and stays on it. False at the ends.
  bool MoveSelectedItem(bool up);
  size_t SelectedRow() const { return row_ + 1 + selection_ - firstVisible_; }

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  size_t VisibleRows() const { return height_ - 2; }
  bool HasScrollBar() const { return shown_ > VisibleRows(); }
  void FollowSelection();
  void DrawItem(size_t index) const;
  void DrawScrollBar() const;
  void HandleHotKey(const KEY_RECORD& key);
  void Report(size_t index);

  std::vector<POPUP_SEL_ITEM> items_;
  size_t shown_ = 0;
  size_t selection_ = 0;
  size_t firstVisible_ = 0;
  bool isMenu_ = false;
};

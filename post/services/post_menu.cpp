#include <algorithm>
#include <optional>
#include <span>

#include "engine/base/hii_strings.h"
#include "engine/model/post_status.h"
#include "post/services/dialogs.h"
#include "post/text/objects/setup_hot_keys.h"
#include "post/text/popups/popup_sel.h"

namespace {

// Shows the caller's items, whose callbacks may change them while the menu is open.
class PostMenu {
 public:
  PostMenu(EFI_HII_HANDLE strings, uint16_t titleId, uint16_t helpId,
           std::span<POST_MENU_ITEM> items)
      : strings_(strings), titleId_(titleId), helpId_(helpId), items_(items) {}

  EFI_STATUS Run(uint16_t& selection) {
    if (const EFI_STATUS status = Build(); IsError(status)) return status;
    list_.Select(selection);
    list_.SetCallback([this](Object&, const CONTROL_CALLBACK_DATA* request) {
      if (request != nullptr) {
        reported_ = request->target;
      } else if (!HasExitItem()) {
        result_ = EFI_ABORTED;
      }
    });
    list_.Run([&](ACTION_DATA& event) {
      if (IsClickBeside(event) && !HasExitItem()) result_ = EFI_ABORTED;
      list_.HandleAction(event);
      selection = order_[list_.Selection()];
      if (reported_) {
        Activate(*std::exchange(reported_, std::nullopt));
      } else if (event.Key() && HasExitItem(event.Key())) {
        result_ = EFI_ABORTED;
      }
      return !result_;
    });
    return *result_;
  }

 private:
  std::u16string Text(uint16_t id) const { return id == 0 ? u"" : GetHiiStringById(strings_, id); }

  EFI_STATUS Build() {
    POPUP_SEL_LIST list{Text(titleId_), Text(helpId_), {}};
    order_.clear();
    for (const bool shown : {true, false}) {
      for (size_t i = 0; i < items_.size(); ++i) {
        POST_MENU_ITEM& item = items_[i];
        if (item.stringId == kHiddenMenuItemId && IsShownMenuItem(item.state)) {
          item.state = PostMenuItemState::HiddenCommand;
        }
        if (IsShownMenuItem(item.state) != shown) continue;
        list.items.push_back(
            {shown ? Text(item.stringId) : u"", item.stringId == 0, item.hotKey, item.state});
        order_.push_back(i);
      }
      if (order_.empty()) return EFI_UNSUPPORTED;
    }
    return list_.SetItemList(std::move(list));
  }

  bool HasExitItem(const KEY_RECORD* withKey = nullptr) const {
    return std::ranges::any_of(items_, [&](const POST_MENU_ITEM& item) {
      return item.state == PostMenuItemState::HiddenExit &&
             (withKey == nullptr || MatchesHotKey(*withKey, item.hotKey));
    });
  }

  // Over the graphical setup, a click beside the menu counts as Esc.
  bool IsClickBeside(const ACTION_DATA& event) const {
    if (gPostStatus != PostStatus::InSetup || !event.Pointer()) return false;
    const CONTROL_ACTION action = event.Meaning();
    return !list_.Contains(*event.Pointer()) && (action == ACTION_ABORT || action == ACTION_CLICK);
  }

  void Activate(uint16_t index) {
    const POST_MENU_ITEM& item = items_[order_[index]];
    if (item.callback == nullptr) {
      result_ = EFI_SUCCESS;
      return;
    }
    item.callback(item.userData, &list_, &index);
    Rebuild();
  }

  // The focus stays with its item for as long as that can be chosen.
  void Rebuild() {
    const uint16_t focused = order_[list_.Selection()];
    if (const EFI_STATUS status = Build(); IsError(status)) {
      result_ = status;
      return;
    }
    const POST_MENU_ITEM& item = items_[focused];
    const size_t index = std::ranges::find(order_, focused) - order_.begin();
    if (IsShownMenuItem(item.state)) {
      list_.SelectFrom(index);
    } else if (item.callback == nullptr) {
      result_ = EFI_SUCCESS;
    } else {
      list_.Select(index);
    }
  }

  EFI_HII_HANDLE strings_;
  uint16_t titleId_;
  uint16_t helpId_;
  std::span<POST_MENU_ITEM> items_;
  std::vector<uint16_t> order_;  // For each entry of the list, the caller's index.
  PopupSel list_;
  std::optional<uint16_t> reported_;
  std::optional<EFI_STATUS> result_;
};

}  // namespace

EFI_STATUS ShowPostMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                        POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  PostMenu menu(handle != nullptr ? handle : kOwnStrings, titleId, helpId, {items, count});
  return menu.Run(*selection);
}

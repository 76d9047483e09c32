#include "pages/actions/hot_keys.h"

#include "pages/actions/confirmations.h"
#include "pages/actions/save_review.h"
#include "pages/advanced/top_bar.h"
#include "pages/boot_menu/boot_menu_popup.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/popups/message_box_page.h"
#include "pages/questions/form_navigation.h"
#include "pages/screenshot/screenshot.h"
#include "pages/search/search_page.h"
#include "pages/starlist/starlist_page.h"
#include "pages/vixfan/vixfan_page.h"
#include "post/text/objects/setup_hot_keys.h"

namespace {

bool IsShown(const NodeRef& page) { return page && gCurrentPageNode == page; }
bool IsModePageShown() { return IsShown(gAdvancedModeRoot) || IsShown(gBriskModeRoot); }

void HandleHotKeyF2() {
  if (IsShown(gAdvancedModeRoot)) ConfirmLoadPreviousValues();
}

void HandleHotKeyF3() {
  if (IsShown(gAdvancedModeRoot)) OpenStarlistPage();
}

void HandleHotKeyF5() {
  if (IsModePageShown()) ConfirmLoadOptimizedDefaults();
}

void HandleHotKeyF7() {
  if (IsShown(gAdvancedModeRoot)) {
    SwitchToBriskMode();
  } else if (IsShown(gBriskModeRoot)) {
    SwitchToAdvancedMode();
  }
}

void HandleHotKeyF9() {
  if (IsModePageShown()) OpenSearchPage();
}

void HandleHotKeyF10() {
  CommitBriskBootOrder();
  if (IsModePageShown()) OpenSaveReview();
}

constexpr SETUP_HOT_KEY HotKey(uint16_t scanCode, void (*handler)()) {
  return {{scanCode, 0, 0}, handler};
}

// Escape is not among them: each page has its own answer to it.
constexpr SETUP_HOT_KEY kHotKeys[] = {
    HotKey(SCAN_F1, HandleHotKeyF1),    //
    HotKey(SCAN_F2, HandleHotKeyF2),    //
    HotKey(SCAN_F3, HandleHotKeyF3),    //
    HotKey(SCAN_F5, HandleHotKeyF5),    //
    HotKey(SCAN_F6, HandleHotKeyF6),    //
    HotKey(SCAN_F7, HandleHotKeyF7),    //
    HotKey(SCAN_F8, HandleHotKeyF8),    //
    HotKey(SCAN_F9, HandleHotKeyF9),    //
    HotKey(SCAN_F10, HandleHotKeyF10),  //
    HotKey(SCAN_F12, CaptureScreen),    //
};

}  // namespace

void InstallSetupHotKeys() { gSetupHotKeys = kHotKeys; }

void HandleHotKeyF1() {
  if (IsShown(gAdvancedModeRoot))
    OpenMessageBox(StringId::GeneralHelp, StringId::GraphicalHelpText);
}

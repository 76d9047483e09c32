#include "pages/advanced/top_bar.h"

#include "engine/base/hii_strings.h"
#include "gui/widgets/pointer_tip.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/model/page_display.h"
#include "pages/popups/language_popup.h"

namespace {

constexpr int32_t kTipWidth = 115;

NodeRef gBriskReturnFocus;

}  // namespace

void ShowButtonTip(const WIDGET_EVENT& event, StringId tip) {
  if (event.code == EventCode::PointerEntered) ShowPointerTipOnScreen(GetString(tip), kTipWidth);
  if (event.code == EventCode::PointerLeft) HidePointerTip();
}

void OnLanguageButtonEvent(GUI_NODE& button, WIDGET_EVENT& event) {
  // The button stays under the pointer while its popup is up.
  if (IsOnCurrentPage(button)) ShowButtonTip(event, StringId::LanguageTip);
  if (event.code == EventCode::Activate) OpenLanguagePopup(button);
}

void SwitchToBriskMode() {
  gBriskReturnFocus = gFormFocusControl;
  ShowBriskModePage();
}

void SwitchToAdvancedMode() {
  gFormFocusControl = gBriskReturnFocus;
  ShowAdvancedModePage();
}

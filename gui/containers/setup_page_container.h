#pragma once

#include "gui/containers/page_container.h"

// A row of tabs with a page for each. Left and right go to the tabs from anywhere inside, and the
// widget that takes the focus on a tab's page is reported as EventCode::SubPageFocused.
class CZeltSetupPageContainer final : public CPageContainer {
 public:
  static constexpr char16_t kKind[] = u"CZeltSetupPageContainer";

  explicit CZeltSetupPageContainer(CView* parent) : CPageContainer(parent) { SetKindTag(kKind); }

  bool OnKey(CONTROL_ACTION /*action*/) override { return false; }
  void OnEvent(Notification code) override;

 private:
  void OfferToTabs(CONTROL_ACTION action);
  void ReportSubPageFocus();
};

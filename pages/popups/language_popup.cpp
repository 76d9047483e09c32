#include "pages/popups/language_popup.h"

#include "engine/base/language_table.h"
#include "engine/base/languages.h"
#include "engine/values/variable_cache.h"
#include "pages/actions/confirmations.h"
#include "pages/model/page_display.h"
#include "pages/popups/popup_frame.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Root, List };

constexpr int32_t kGapBelowButton = 3;

NodeRef gLanguagePopupRoot;

void ChooseLanguage(const WidgetValue& row) {
  const auto index = static_cast<uint16_t>(row.Number());
  if (index >= gLanguageTable.size()) return;
  SetVariableValue(kLanguageVariable, 0, sizeof(index), &index);
  SetDisplayLanguage(gLanguageTable[index].code);
  ShowReloadedFormPage();
}

constexpr auto kListStyle = theme::Extend(
    theme::kListBox, {{Attribute::ListAutoSize, true}, {Attribute::CloseOnOutsideRelease, true}});

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Page, {0, 0, 250, 300}, {}, {}, {.onAbort = LeavePopup}},
    {Row::List,
     Row::Root,
     WidgetKind::ListBox,
     {0, 0, 250, 300},
     kListStyle,
     {},
     {.onValue = ChooseLanguage, .onAbort = LeavePopup}},
};

}  // namespace

void OpenLanguagePopup(GUI_NODE& button) {
  gFormFocusControl = &button;
  FreeNodeTree(gLanguagePopupRoot);
  gLanguagePopupRoot = BuildPage(kRows);

  std::vector<std::u16string> names;
  for (const LANGUAGE_ENTRY& language : gLanguageTable) names.push_back(language.name);
  uint16_t current = 0;
  GetVariableValue(kLanguageVariable, 0, sizeof(current), &current);
  FillListBox(*FindChildNode(gLanguagePopupRoot, Row::List), names,
              current < names.size() ? current : 0);

  const SkIRect anchor = button.View()->GetBounds();
  ShowPage(gLanguagePopupRoot);
  gLanguagePopupRoot->View()->SetPosition(anchor.left, anchor.bottom + kGapBelowButton);
}

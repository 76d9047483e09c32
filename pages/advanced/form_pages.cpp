#include "pages/advanced/form_pages.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/model/setup_data.h"
#include "pages/advanced/shell.h"
#include "pages/model/node_layout.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/ports.h"
#include "pages/questions/question_rows.h"
#include "pages/theme/theme.h"
#include "post/flow/boot_flow.h"

namespace {

enum class Row { Page, List, Arrow, Path };

constexpr EFI_FORM_ID kHiddenFormId = 10005;

// Its first form is shown only when the boot flow asks for a page.
constexpr EFI_GUID kRecoveryFormSet = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;

constexpr GUI_PAGE_ROW kPageRows[] = {
    {Row::Page,
     {},
     WidgetKind::Page,
     {0, 0, kFormHostFrame.width, kFormHostFrame.height},
     theme::kCanvasFill},
    {Row::List,
     Row::Page,
     WidgetKind::VerticalList,
     {theme::kMargin, 0, kQuestionListWidth, kFormHostFrame.height}},
};

void OnParentPathRow() { GoBackOneForm(); }

constexpr auto kArrowStyle = theme::Picture(SkinImage::BackArrow);
constexpr auto kPathStyle = theme::Extend(
    theme::kLink, {{Attribute::TextSize, 15}, {Attribute::TextColour, theme::kMutedText}});

constexpr GUI_PAGE_ROW kBackRows[] = {
    {QuestionLayout::SubmenuRow, {}, WidgetKind::Grid},
    {Row::Arrow, QuestionLayout::SubmenuRow, WidgetKind::Picture, {0, 0, 16, 32}, kArrowStyle},
    {Row::Path,
     QuestionLayout::SubmenuRow,
     WidgetKind::PushButton,
     {0, 0, 734, 32},
     kPathStyle,
     {},
     {.onActivate = OnParentPathRow}},
};

void AddParentPathRow(GUI_NODE& list, const PAGE_INFO& page) {
  GUI_NODE* path = FindChildNode(&AppendRows(list, kBackRows), Row::Path);
  path->behaviour.value = [&page] { return GetFormPath(page); };
}

GUI_NODE& BuildFormPage(GUI_NODE& host, PAGE_INFO& page) {
  GUI_NODE& node = AppendRows(host, kPageRows);
  node.code = ControlCode::FormPage;
  node.page = &page;
  node.dormant = true;
  ApplyLayoutAttributes(node, kQuestionLayout);
  GUI_NODE& list = *FindChildNode(&node, Row::List);
  if (GetParentForm(page)) AddParentPathRow(list, page);
  BuildQuestionList(list, page);
  return node;
}

}  // namespace

bool IsBoardForm(const PAGE_INFO& page, EFI_FORM_ID formId) {
  return page.formId == formId && GetPageFormSetId(page).guid == SECURE_BOOT_SETUP_FORMSET_GUID;
}

bool IsFormPageShown(const PAGE_INFO& page) {
  if (!page.IsLive() || IsBoardForm(page, kHiddenFormId) || IsBoardForm(page, kTabAnchorFormId)) {
    return false;
  }
  return gStartPageIndex != 0 || page.formId != 1 ||
         GetPageFormSetId(page).guid != kRecoveryFormSet;
}

bool IsTabPage(const PAGE_INFO& page) {
  return IsFormPageShown(page) && !GetParentForm(page) && !page.topLevel;
}

GUI_NODE* FindFormPageNode(size_t pageId) {
  const GUI_NODE* host = FindShellPart(ShellPart::FormHost);
  if (!host) return nullptr;
  const auto node = std::ranges::find(host->children, pageId,
                                      [](const GUI_NODE* child) { return child->page->pageId; });
  return node != host->children.end() ? node->Get() : nullptr;
}

GUI_NODE* ProvideFormPage(size_t pageId) {
  if (GUI_NODE* built = FindFormPageNode(pageId)) return built;
  GUI_NODE* host = FindShellPart(ShellPart::FormHost);
  PAGE_INFO* page = GetPageRecord(pageId);
  return host && page && IsFormPageShown(*page) ? &BuildFormPage(*host, *page) : nullptr;
}

void BuildFormPages(size_t firstPageId, size_t endPageId) {
  for (size_t pageId = firstPageId; pageId < endPageId; ++pageId) ProvideFormPage(pageId);
}

const PAGE_INFO* GetParentForm(const PAGE_INFO& page) {
  const PAGE_INFO* parent = GetPageRecord(page.parentPageId);
  return parent && parent->IsLive() && !IsBoardForm(*parent, kTabAnchorFormId) ? parent : nullptr;
}

// Forms may refer to each other in a circle.
std::vector<const PAGE_INFO*> GetFormTrail(const PAGE_INFO& page) {
  std::vector<const PAGE_INFO*> trail;
  for (const PAGE_INFO* step = &page; step && std::ranges::count(trail, step) == 0;
       step = GetParentForm(*step)) {
    trail.insert(trail.begin(), step);
  }
  return trail;
}

std::u16string GetFormTitle(const PAGE_INFO& page) {
  return page.IsLive() ? GetHiiStringById(page.hiiHandle, page.titleId) : std::u16string();
}

std::u16string GetFormPath(const PAGE_INFO& page) {
  std::vector<const PAGE_INFO*> trail = GetFormTrail(page);
  // Under the Starlist the way back leads to it, and not up the forms above the favourite.
  if (const std::optional<size_t> depth = GetStarlistDepth()) {
    trail.erase(trail.begin(), trail.end() - std::min(*depth, trail.size()));
    if (const PAGE_INFO* starlist = FindPageByForm(kStarlistFormId)) {
      trail.insert(trail.begin(), starlist);
    }
  }
  std::u16string path;
  for (const PAGE_INFO* step : trail) {
    if (!path.empty()) path += u'\\';
    path += GetFormTitle(*step);
  }
  return path;
}

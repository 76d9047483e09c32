#include "tests/pages/setup_test.h"

#include <algorithm>
#include <regex>

#include "engine/model/post_status.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/edit_box.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/questions/question_rows.h"

namespace {

constexpr int kMaxSteps = 80;

struct ShownText {
  std::string text;
  SkIRect area;
};

std::string Plain(std::u16string_view text) {
  static const std::regex escape("\x1b\\[[0-9;]*m");
  return std::regex_replace(sim::ToUtf8(text), escape, "");
}

SkIRect Overlap(const SkIRect& a, const SkIRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// With `clip`, only the texts of which something lies inside it and inside every clipping view.
void CollectTexts(const CView* view, std::optional<SkIRect> clip, std::vector<ShownText>& texts) {
  if (!view || !view->IsVisible()) return;
  const SkIRect area = clip ? Overlap(*clip, view->GetBounds()) : view->GetBounds();
  const CElement* element = view->GetController();
  if (element && element->IsKindOf(CTextLabel::kKind)) {
    const std::string text = Plain(static_cast<const CTextLabel*>(element)->GetText());
    const bool inView = !clip || (area.width() > 0 && area.height() > 0);
    if (!text.empty() && inView) texts.push_back({text, area});
  }
  if (clip && view->ClipsChildren()) clip = area;
  for (const CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) {
    CollectTexts(child, clip, texts);
  }
}

std::vector<ShownText> TextsOf(const GUI_NODE* node, bool onScreenOnly) {
  const sim::Display& screen = sim::Machine::Current().display;
  const SkIRect all = SkIRect::MakeXYWH(0, 0, screen.Width(), screen.Height());
  std::vector<ShownText> texts;
  if (node) CollectTexts(node->View(), onScreenOnly ? std::optional(all) : std::nullopt, texts);
  return texts;
}

void CollectRows(GUI_NODE* node, std::vector<GUI_NODE*>& rows) {
  if (!node || node->dormant || node->state == WidgetState::Hidden) return;
  if (node->code == ControlCode::QuestionRow && node->control) rows.push_back(node);
  for (GUI_NODE* child : node->children) CollectRows(child, rows);
}

std::vector<GUI_NODE*> ShownRows() {
  std::vector<GUI_NODE*> rows;
  CollectRows(gCurrentPageNode, rows);
  return rows;
}

std::string TextIn(const GUI_NODE& row, ControlCode part) {
  const auto texts =
      TextsOf(FindNodeIf(&row, [part](const GUI_NODE& node) { return node.code == part; }), false);
  return texts.empty() ? "" : texts.front().text;
}

}  // namespace

void SetupTest::StartSetup(std::string_view boardOptions) {
  machine.PowerOn(boardOptions);
  machine.Press(sim::key::Delete);
  ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
  Wait();
}

SetupTest::Texts SetupTest::ShownTexts() { return ShownTexts(gCurrentPageNode); }

SetupTest::Texts SetupTest::ShownTexts(const GUI_NODE* node) {
  Texts texts;
  for (const ShownText& shown : TextsOf(node, true)) texts.push_back(shown.text);
  return texts;
}

testing::AssertionResult SetupTest::Shows(std::string_view text) {
  const Texts texts = ShownTexts();
  const bool found = std::ranges::any_of(
      texts, [text](const std::string& shown) { return shown.find(text) != shown.npos; });
  return testing::AssertionResult(found) << "the page shows " << testing::PrintToString(texts);
}

std::string SetupTest::Focused() {
  const GUI_NODE* node = GetFocusedNode();
  if (node && node->control && node->parent) return TextIn(*node->parent, ControlCode::Prompt);
  const auto texts = TextsOf(node, false);
  return texts.empty() ? "" : texts.front().text;
}

VIEW_POINT SetupTest::Locate(std::string_view text) {
  const auto texts = TextsOf(gCurrentPageNode, true);
  const auto found = std::find_if(texts.rbegin(), texts.rend(),
                                  [text](const ShownText& shown) { return shown.text == text; });
  if (found == texts.rend()) {
    throw std::out_of_range(std::string(text) + " not in " + testing::PrintToString(ShownTexts()));
  }
  return {(found->area.left + found->area.right) / 2, (found->area.top + found->area.bottom) / 2};
}

void SetupTest::Click(std::string_view text) {
  const VIEW_POINT point = Locate(text);
  machine.Click(point.x, point.y);
}

void SetupTest::Click(const GUI_NODE* node) {
  ASSERT_TRUE(node && node->View());
  const SkIRect area = node->View()->GetBounds();
  machine.Click((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

void SetupTest::MoveFocusTo(std::string_view text, sim::Key key) {
  for (int step = 0; Focused() != text; ++step) {
    if (step == kMaxSteps) throw std::out_of_range("the focus never came to " + std::string(text));
    machine.Press(key);
  }
}

SetupTest::Texts SetupTest::RowPrompts() {
  Texts prompts;
  for (const GUI_NODE* row : ShownRows()) {
    const std::string prompt = TextIn(*row, ControlCode::Prompt);
    if (!prompt.empty()) prompts.push_back(prompt);
  }
  return prompts;
}

GUI_NODE& SetupTest::Row(std::string_view prompt) {
  for (GUI_NODE* row : ShownRows()) {
    if (TextIn(*row, ControlCode::Prompt) == prompt) return *row;
  }
  throw std::out_of_range(std::string(prompt) + " not in " + testing::PrintToString(RowPrompts()));
}

std::string SetupTest::RowValue(std::string_view prompt) {
  return TextIn(Row(prompt), ControlCode::Value);
}

void SetupTest::OpenForm(std::string_view tab, std::initializer_list<std::string_view> submenus) {
  const auto texts = TextsOf(gCurrentPageNode, true);
  // A row may have the same text as the tab, which lies above it.
  const auto top = std::ranges::min_element(texts, {}, [tab](const ShownText& shown) {
    return shown.text == tab ? shown.area.top : INT32_MAX;
  });
  ASSERT_TRUE(top != texts.end() && top->text == tab) << tab << Shows(tab).message();
  machine.Click((top->area.left + top->area.right) / 2, (top->area.top + top->area.bottom) / 2);
  Wait();
  for (const std::string_view submenu : submenus) Activate(submenu);
}

void SetupTest::SelectRow(std::string_view prompt) {
  const std::vector<GUI_NODE*> rows = ShownRows();
  const GUI_NODE* focused = GetFocusedNode();
  const auto from = std::ranges::find(rows, focused ? focused->parent : nullptr);
  const bool above = from != rows.end() && std::ranges::find(rows, &Row(prompt)) < from;
  MoveFocusTo(prompt, above ? sim::key::Up : sim::key::Down);
}

void SetupTest::Activate(std::string_view prompt) {
  SelectRow(prompt);
  machine.Press(sim::key::Enter);
}

void SetupTest::Choose(std::string_view prompt, std::string_view option) {
  Activate(prompt);
  ASSERT_EQ(GetFocusedNode()->kind, WidgetKind::ComboBox);
  const auto* combo = GetFocusedNode()->WidgetAs<CComboBox>();
  const auto& entries = combo->GetData<OPTION_LIST>()->entries;
  const auto index = std::ranges::find(entries, option, Plain) - entries.begin();
  ASSERT_LT(index, std::ssize(entries)) << prompt << " has no option " << option;
  const auto steps = index - static_cast<ptrdiff_t>(combo->GetList()->GetCurrentIndex());
  machine.Press(steps < 0 ? sim::key::Up : sim::key::Down, static_cast<int>(std::abs(steps)));
  machine.Press(sim::key::Enter);
}

void SetupTest::TypeInto(std::string_view prompt, std::u16string_view text) {
  SelectRow(prompt);
  ASSERT_EQ(GetFocusedNode()->kind, WidgetKind::EditBox);
  const size_t length = GetFocusedNode()->WidgetAs<CEditBox>()->GetEntry().size();
  machine.Press(sim::key::Backspace, static_cast<int>(length));
  machine.Type(text);
  machine.Press(sim::key::Enter);
}

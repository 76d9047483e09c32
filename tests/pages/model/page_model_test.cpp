#include "gui/controls/list_box.h"
#include "gui/view/screen_surface.h"
#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "post/text/objects/setup_hot_keys.h"
#include "tests/gui/gui_test.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

enum class Row { Root, Area, First, Second, Item };
enum class Other { Root };

std::vector<std::string> gLog;

constexpr GUI_ATTRIBUTE kButton[] = {
    {Attribute::X, 7}, {Attribute::Width, 100}, {Attribute::Height, 30}};

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root,
     {},
     WidgetKind::Page,
     kFullScreen,
     {},
     {},
     {.onAbort = [] { gLog.push_back("abort"); }, .onTick = [] { gLog.push_back("tick"); }}},
    {Row::Area, Row::Root, WidgetKind::Page, {0, 0, 500, 500}, {}, {}, {.onTick = [] {}}},
    {Row::First,
     Row::Area,
     WidgetKind::PushButton,
     {-20, 64, 600},
     kButton,
     StringId::Ok,
     {.onActivate = [] { gLog.push_back("first"); }}},
    {Row::Second,
     Row::Root,
     WidgetKind::PushButton,
     {0, 600},
     kButton,
     StringId::Cancel,
     {.onActivate = [] { gLog.push_back("second"); }}},
};

constexpr GUI_LAYOUT_ATTRIBUTE kLayout[] = {
    {Other::Root, Attribute::Width, 1},
    {Row::First, Attribute::TextSize, 18},
    {Row::First, Attribute::SpacingY, 10},
};

class PageModel : public GuiTest {
 protected:
  ~PageModel() override {
    ReleaseRunState();
    FreeAllPages();
  }

  GUI_NODE& Node(Row id) { return *FindChildNode(page, id); }

  NodeRef page = BuildPage(kRows, kLayout);
};

TEST_F(PageModel, AttributesComeFromStyleFrameAndTableAndAreScaledByTheirAxis) {
  gScaleX = 1.875f;
  gScaleY = 1.40625f;
  std::vector<std::pair<Attribute, int>> list;
  for (const auto& [id, value] : BuildAttributeList(Node(Row::First))) {
    list.emplace_back(id, value.Int());
  }
  using testing::Pair;
  EXPECT_THAT(list, ElementsAre(Pair(Attribute::X, -37), Pair(Attribute::Width, 1125),
                                Pair(Attribute::Height, 42), Pair(Attribute::Y, 90),
                                Pair(Attribute::TextSize, 25), Pair(Attribute::SpacingY, 10)));
  // The first enumerators of two enumerations are different ids.
  EXPECT_EQ(BuildAttributeList(*page).front().value.Int(), 1920);
}

TEST_F(PageModel, OnlyThePageThatIsShownHearsKeysAndTicks) {
  ShowPage(page, &Node(Row::Second));
  Press(sim::key::Enter);
  Press(sim::key::Esc);
  RunFor(1100ms);
  EXPECT_THAT(gLog, ElementsAre("second", "abort", "tick"));

  gLog.clear();
  const CView* view = page->View();
  ShowLoadingPage();
  Press(sim::key::Enter);
  RunFor(1100ms);
  ShowPage(page);
  Press(sim::key::Enter);
  EXPECT_THAT(gLog, ElementsAre("first"));
  EXPECT_EQ(page->View(), view);
}

TEST_F(PageModel, AHotKeyRunsOnceAndOnlyTheScreenshotWorksInAModalPopup) {
  const SETUP_HOT_KEY keys[] = {{{SCAN_F7, 0, 0}, [] { gLog.push_back("F7"); }},
                                {{SCAN_F12, 0, 0}, [] { gLog.push_back("F12"); }}};
  gSetupHotKeys = keys;
  ShowPage(page);
  Press(sim::key::F7);
  gPopupActive = true;
  Press(sim::key::F7);
  Press(sim::key::F12);
  EXPECT_THAT(gLog, ElementsAre("F7", "F12"));
}

TEST_F(PageModel, AHandlerMayFreeItsOwnNodeItsParentOrItsPage) {
  for (const int levels : {0, 1, 2}) {
    for (const bool byPointer : {false, true}) {
      const NodeRef root = BuildPage(kRows);
      const NodeRef button = FindChildNode(root, Row::First);
      const std::string payload = "a captured text that is too long to be kept in place";
      button->behaviour.onActivate = [&, payload] {
        GUI_NODE* doomed = button;
        for (int i = 0; i < levels; ++i) doomed = doomed->parent;
        FreeNodeTree(doomed);
        gLog = {payload};
      };
      ShowPage(root, button);
      Settle();
      byPointer ? Click(button->View()) : Press(sim::key::Enter);
      EXPECT_THAT(std::exchange(gLog, {}), ElementsAre(payload));
      EXPECT_FALSE(button);
      Press(sim::key::Down);
    }
  }
}

TEST_F(PageModel, ASubtreePutAsideCostsNothingAndCatchesUpWhenShown) {
  int asked = 0;
  GUI_NODE& item = AppendChildNode(Node(Row::Area), Row::Item, WidgetKind::Label,
                                   {.value = [&] { return ++asked; }});
  SetNodeShown(&Node(Row::Area), false);
  ShowPage(page);
  UpdateNode(page);
  EXPECT_EQ(item.View(), nullptr);
  EXPECT_EQ(GetFocusedNode(), &Node(Row::Second));

  SetNodeShown(&Node(Row::Area), true);
  RefreshNode(page);
  RefreshNode(page);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(FocusNode(&Node(Row::Area)));

  SetNodeShown(&Node(Row::Area), false);
  UpdateNode(page);
  Press(sim::key::Home);
  EXPECT_FALSE(Node(Row::Area).View()->IsVisible());
  EXPECT_EQ(GetFocusedNode(), &Node(Row::Second));
  EXPECT_EQ(asked, 1);
}

}  // namespace

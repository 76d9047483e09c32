// The tables that describe a page: its rows, and how they look and behave.
//
//   enum class Row { Root, Title, Name, Ok };
//   constexpr GUI_PAGE_ROW kRows[] = {
//       {Row::Root, {}, WidgetKind::Popup, kFullScreen, {}, {}, {.onAbort = LeavePopup}},
//       {Row::Title, Row::Root, WidgetKind::Label, {225, 239, 600}, kTitleStyle, StringId::Name},
//       {Row::Name, Row::Root, WidgetKind::EditBox, {225, 300, 600, 30}, kEditStyle, {},
//        {.onValue = StoreName, .value = GetName, .data = GetNameLength}},
//       {Row::Ok, Row::Root, WidgetKind::PushButton, {520, 534}, kButtonStyle, StringId::Ok,
//        {.onActivate = OnOk}},
//   };
//   constexpr GUI_LAYOUT_ATTRIBUTE kLayout[] = {{Row::Title, Attribute::TextSize, 18}};
//
//   gNamePage = BuildPage(kRows, kLayout);
//   ShowPage(gNamePage);
//
// The page model knows no feature. What a row shows, which values it takes and what its events do
// is the business of the feature that owns the row, and is stated in the row's behaviour.
#pragma once

#include <functional>
#include <span>
#include <type_traits>

#include "gui/widgets/widget_types.h"
#include "resources/string_ids.h"

struct GUI_NODE;

enum class WidgetKind : uint8_t {
  None,
  Label,
  PushButton,
  ToggleSwitch,
  ListBox,
  Picture,
  EditBox,
  View,  // only a parent for its children, as large as the screen
  ComboBox,
  Gauge,
  DateEditor,
  TimeEditor,
  ProgressBar,
  MenuItem,
  Clock,
  FanCurveGraph,
  PictureLabel,
  Shape,
  AnimatedImage,
  ImageSwitcher,
  PictureButton,
  ImageButton,
  Page,
  VerticalList,
  HorizontalList,
  Grid,
  SlideOut,
  HorizontalStrip,
  HorizontalScroll,
  TreeNode,
  FanChart,
  Popup,
  SetupPage,
};

// Names a node, and its entries in a layout table. It is made from any enumerator, and those of
// different enumerations never match. Nodes that look alike may share one.
class NodeId {
 public:
  constexpr NodeId() = default;
  template <typename Enum>
  requires std::is_enum_v<Enum>
  constexpr NodeId(Enum id) : family_(&gFamily<Enum>), value_(static_cast<uint32_t>(id)) {}

  explicit operator bool() const { return family_ != nullptr; }
  bool operator==(const NodeId&) const = default;

 private:
  template <typename Enum>
  static inline char gFamily = 0;

  const char* family_ = nullptr;
  uint32_t value_ = 0;
};

// All lengths in a page's tables are for a screen of 1024 x 768, and are scaled to the real one.
// A member that is 0 is left to the style, the layout table or the parent's layout.
struct NODE_FRAME {
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
};
inline constexpr NODE_FRAME kFullScreen = {0, 0, 1024, 768};

struct GUI_LAYOUT_ATTRIBUTE {
  NodeId node;
  Attribute id;
  AttributeValue value;
};
using LayoutTable = std::span<const GUI_LAYOUT_ATTRIBUTE>;

// A handler may free or rebuild any node, its own included.
//
// A node without handlers hears nothing. Keys that a widget does not use travel up to the page
// containers around it; the first node with any handler runs them as hot keys, unless a modal popup
// is up. Ticks come only to the page that is shown: once a second to its root, and to any page
// container with an Attribute::TimerPeriod. A password box reports its text only to an `onValue`.
template <template <typename> typename Callable>
struct BEHAVIOUR {
  Callable<void()> onActivate = {};                 // a click, Enter, or any committed value
  Callable<void(const WidgetValue&)> onValue = {};  // the same, with the value; runs first
  Callable<void()> onAbort = {};                    // Escape
  Callable<void()> onTick = {};
  // Sees every event first. Setting `handled` keeps it from the handlers above, from the enclosing
  // widgets and from all hot keys but the screenshot's.
  Callable<void(GUI_NODE&, WIDGET_EVENT&)> onEvent = {};

  // Asked at every refresh; `data` comes before `value`.
  Callable<WidgetValue()> value = {};  // in place of the node's text
  Callable<ValueData()> data = {};     // the limits of the value, or its entries
  Callable<WidgetState()> state = {};

  // Without these, the styles follow from the kind of widget and from the data.
  TextStyle textStyle = TextStyle::None;
  ValueStyle valueStyle = ValueStyle::None;
  // For a button or the like that only the pointer works.
  bool unfocusable = false;
};

// A table holds plain functions. A node holds any callable: what a lambda captures is the payload.
using ROW_BEHAVIOUR = BEHAVIOUR<std::add_pointer_t>;
using NODE_BEHAVIOUR = BEHAVIOUR<std::function>;

// A widget gets its attributes in this order: the style, the frame, the layout table's entries.
// The style and the layout table are not copied, so both are static data.
struct GUI_PAGE_ROW {
  NodeId id;
  NodeId parent;  // the nearest earlier row with this id; none for the top row of a table
  WidgetKind kind;
  NODE_FRAME frame = {};
  AttributeList style = {};
  StringId text = {};
  ROW_BEHAVIOUR behaviour = {};
};
using RowTable = std::span<const GUI_PAGE_ROW>;

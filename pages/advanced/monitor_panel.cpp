#include "pages/advanced/monitor_panel.h"

#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"
#include "pages/startup/screen_handover.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Panel, Part };

struct MONITOR_ITEM {
  InfoItem item;
  StringId name;
};

constexpr MONITOR_ITEM kCpuItems[] = {
    {InfoItem::ProcessorClock, StringId::MonitorFrequency},
    {InfoItem::CpuTemperature, StringId::MonitorTemperature},
    {InfoItem::ReferenceClock, StringId::MonitorApuFrequency},
    {InfoItem::CoreVoltage, StringId::MonitorCoreVoltage},
    {InfoItem::CoreRatio, StringId::MonitorRatio},
};
constexpr MONITOR_ITEM kMemoryItems[] = {
    {InfoItem::MemoryClock, StringId::MonitorFrequency},
    {InfoItem::MemoryVoltage, StringId::MonitorVoltage},
    {InfoItem::MemorySize, StringId::MonitorCapacity},
};
constexpr MONITOR_ITEM kVoltageItems[] = {
    {InfoItem::Supply12V, StringId::Monitor12V},
    {InfoItem::Supply5V, StringId::Monitor5V},
    {InfoItem::Supply3V3, StringId::Monitor3V3},
};

struct READING {
  InfoItem item;
  NodeRef label;
};

struct ROTATION {
  std::vector<READING> readings;
  size_t next = 0;
};

void RefreshHardwareMonitorValue() {
  ROTATION& rotation = RunState<ROTATION>();
  if (rotation.readings.empty() || IsPointerBusy()) return;
  const READING& reading = rotation.readings[rotation.next];
  rotation.next = (rotation.next + 1) % rotation.readings.size();
  const std::u16string text = gBoardInfo.GetInfoText(reading.item, nullptr);
  if (!text.empty() && text != reading.label->text.Text()) SetNodeText(reading.label, text);
}

constexpr int16_t kInset = 16;
constexpr int16_t kLineWidth = 176;

constexpr auto kPanelStyle = theme::Extend(theme::kPanelFill, {{Attribute::TimerPeriod, 1}});
constexpr auto kMarkStyle = theme::Picture(SkinImage::MonitorMark);
constexpr auto kTitleStyle = theme::Line(theme::kSmallSize, theme::kText);
constexpr auto kGroupStyle = theme::Line(theme::kSmallSize, theme::kCyan);
constexpr auto kNameStyle = theme::Line(12, theme::kMutedText);
constexpr auto kValueStyle = theme::Line(theme::kBodySize, theme::kText);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Panel,
     {},
     WidgetKind::Page,
     {},
     kPanelStyle,
     {},
     {.onTick = RefreshHardwareMonitorValue}},
    {Row::Part, Row::Panel, WidgetKind::Picture, {kInset, 12, 20, 20}, kMarkStyle},
    {Row::Part,
     Row::Panel,
     WidgetKind::Label,
     {44, 2, 152, 40},
     kTitleStyle,
     StringId::HardwareMonitor},
};

// Stacks the lines of the groups below the panel's title.
class PanelColumn {
 public:
  explicit PanelColumn(GUI_NODE& panel) : panel_(panel) {}

  void AddGroup(StringId heading, std::span<const MONITOR_ITEM> items, size_t count) {
    if (count == 0) return;
    Add(WidgetKind::Picture, 2, theme::kRuleFill).frame.width = kLineWidth - kInset / 2;
    Add(WidgetKind::Label, 32, kGroupStyle, heading);
    for (const auto& [item, name] : items.first(std::min(count, items.size()))) {
      Add(WidgetKind::Label, 15, kNameStyle, name);
      GUI_NODE& value = Add(WidgetKind::Label, 19, kValueStyle, StringId::NoReading);
      RunState<ROTATION>().readings.push_back({item, &value});
      y_ += 7;
    }
    y_ += 2;
  }

 private:
  GUI_NODE& Add(WidgetKind kind, int16_t height, AttributeList style, StringId text = {}) {
    const NODE_FRAME frame = {kInset, y_, kLineWidth, height};
    y_ += height;
    return AppendChildNode(panel_, {Row::Part, {}, kind, frame, style, text});
  }

  GUI_NODE& panel_;
  int16_t y_ = 44;
};

}  // namespace

void BuildHardwareMonitorPanel(GUI_NODE& page, NODE_FRAME frame) {
  GUI_NODE& panel = AppendRows(page, kRows);
  panel.frame = frame;
  PanelColumn column(panel);
  column.AddGroup(StringId::MonitorCpu, kCpuItems, gBoardInfo.CpuItemCount);
  column.AddGroup(StringId::MonitorMemory, kMemoryItems, gBoardInfo.MemoryItemCount);
  column.AddGroup(StringId::MonitorVoltage, kVoltageItems, gBoardInfo.VoltageItemCount);
}

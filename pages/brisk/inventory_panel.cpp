#include "pages/brisk/inventory_panel.h"

#include "engine/base/hii_strings.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/brisk/brisk_style.h"
#include "pages/extension/edited_variables.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "platform/protocols/hardware_info.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/services.h"

namespace {

using namespace brisk;

constexpr uint8_t kRaidMode = 1;

enum class Row { Panel, Heading, Modules, Drives, Line, Profile, ProfileName };

// Empty while no profile is in use.
std::optional<uint8_t> gMemoryProfile;

// "Disabled" follows these in the list.
std::vector<StringId> ListMemoryProfiles() {
  const auto* info = LocateProtocol<PLATFORM_INFO_PROTOCOL>();
  const uint8_t kind = info ? info->GetProfileKind() : 0;
  std::vector<StringId> profiles;
  if (kind > (PLATFORM_INFO_PROTOCOL::kHasProfile1 | PLATFORM_INFO_PROTOCOL::kHasProfile2))
    return profiles;
  if (kind & PLATFORM_INFO_PROTOCOL::kHasProfile1) profiles.push_back(StringId::MemoryProfile1);
  if (kind & PLATFORM_INFO_PROTOCOL::kHasProfile2) profiles.push_back(StringId::MemoryProfile2);
  return profiles;
}

void ShowMemoryProfile(uint8_t selection) {
  gMemoryProfile.reset();
  if (selection < ListMemoryProfiles().size()) gMemoryProfile = selection;
  UpdateNode(FindChildNode(gBriskModeRoot, Row::Profile));
  UpdateNode(FindChildNode(gBriskModeRoot, Row::ProfileName));
}

void OnBriskMemoryProfileChanged(const WidgetValue& selection) {
  if (!ListMemoryProfiles().empty())
    LocateProtocol<PLATFORM_INFO_PROTOCOL>()->SetProfile(selection.Number());
  ShowMemoryProfile(selection.Number());
}

ValueData GetProfileEntries() {
  OPTION_LIST list;
  for (const StringId profile : ListMemoryProfiles()) list.entries.push_back(GetString(profile));
  list.entries.push_back(GetString(StringId::Disabled));
  return list;
}

WidgetValue GetProfileIndex() { return gMemoryProfile.value_or(ListMemoryProfiles().size()); }

WidgetValue GetProfileName() {
  const auto* info = LocateProtocol<PLATFORM_INFO_PROTOCOL>();
  if (gMemoryProfile && info && info->profileName) return info->profileName;
  return GetString(StringId::Disabled);
}

constexpr GUI_ATTRIBUTE kLines[] = {{Attribute::ListSpacing, 6}};
constexpr auto kProfileBox =
    theme::Extend(theme::kComboBox, {{Attribute::TextSize, theme::kSmallSize},
                                     {Attribute::TextX, 8},
                                     {Attribute::DropButtonWidth, 20},
                                     {Attribute::DropButtonHeight, 20}});
constexpr auto kProfileName = theme::Line(12, kColorWhite);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Panel, {}, WidgetKind::Page, {0, 207, 726, 229}},
    {Row::Heading, Row::Panel, WidgetKind::Label, {18, 10, 330}, kHeading, StringId::DramStatus},
    {Row::Modules, Row::Panel, WidgetKind::VerticalList, {18, 38, 335, 115}, kLines},
    {Row::Heading,
     Row::Panel,
     WidgetKind::Label,
     {371, 10, 330},
     kHeading,
     StringId::SataInformation},
    {Row::Drives, Row::Panel, WidgetKind::VerticalList, {371, 38, 340, 180}, kLines},
    {Row::Heading,
     Row::Panel,
     WidgetKind::Label,
     {18, 157, 330},
     kHeading,
     StringId::MemoryProfileTitle},
    {Row::Profile,
     Row::Panel,
     WidgetKind::ComboBox,
     {15, 182, 120, 31},
     kProfileBox,
     {},
     {.onValue = OnBriskMemoryProfileChanged,
      .onEvent = RememberFocus,
      .value = GetProfileIndex,
      .data = GetProfileEntries}},
    {Row::ProfileName,
     Row::Panel,
     WidgetKind::Label,
     {143, 183, 210, 28},
     kProfileName,
     {},
     {.value = GetProfileName}},
};

void AppendLines(GUI_NODE* list, size_t count, std::u16string (*getText)(size_t)) {
  for (size_t i = 0; i < count; ++i)
    AppendChildNode(*list, {Row::Line, {}, WidgetKind::Label, {0, 0, 335}, kValue}).text =
        getText(i);
}

}  // namespace

void AppendInventoryPanel(GUI_NODE& page) {
  const GUI_NODE* panel = &AppendRows(page, kRows);
  AppendLines(FindChildNode(panel, Row::Modules), gBoardInfo.DimmCount, gBoardInfo.GetDimmText);
  if (GetSetupByte(SetupByte::kSataMode) == kRaidMode) return;
  AppendLines(FindChildNode(panel, Row::Drives), gBoardInfo.StoragePortCount,
              gBoardInfo.GetStoragePortText);
}

void RefreshBriskMemoryProfile(bool disabled) {
  uint8_t selection = PLATFORM_INFO_PROTOCOL::kNoProfile;
  if (!disabled && !ListMemoryProfiles().empty())
    LocateProtocol<PLATFORM_INFO_PROTOCOL>()->GetProfile(&selection);
  ShowMemoryProfile(selection);
}

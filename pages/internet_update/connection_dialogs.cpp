#include "pages/internet_update/connection_dialogs.h"

#include <algorithm>

#include "pages/flash/flash_style.h"
#include "pages/flash/update_dialog.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"

namespace {

using namespace FlashStyle;
using enum WidgetKind;

enum class Row { Decoration, Entry, Button };

constexpr uint8_t kHighestOctet = 255;
constexpr uint8_t kHighestUnicastOctet = 223;

struct DIALOG_STATE {
  ~DIALOG_STATE() { WipeAndFreeString(settings.loginPassword); }

  CONNECTION_SETTINGS settings;
  void (*connect)(const CONNECTION_SETTINGS&) = nullptr;
  NodeRef dialog;
};

DIALOG_STATE& State() { return RunState<DIALOG_STATE>(); }

void ShowConnectionTypes();

void Connect(ConnectionType type) {
  DIALOG_STATE& state = State();
  state.settings.type = type;
  state.connect(state.settings);
  WipeAndFreeString(state.settings.loginPassword);
}

// What is typed but not yet entered counts as well.
void OnLoginOk() {
  ForEachChildNode(*State().dialog, [](GUI_NODE& node) {
    if (node.id == Row::Entry && node.View()) node.View()->OnKey(ACTION_SELECT);
  });
  Connect(State().settings.type);
}

constexpr GUI_PAGE_ROW kEntryButtons[] = {
    {Row::Button,
     {},
     PushButton,
     kDialogLeftButton,
     theme::kButton,
     StringId::UpdateOk,
     {.onActivate = OnLoginOk}},
    {Row::Button,
     {},
     PushButton,
     kDialogRightButton,
     theme::kButton,
     StringId::UpdateBack,
     {.onActivate = ShowConnectionTypes}},
};

void ShowEntryDialog(GUI_NODE& dialog, ConnectionType type) {
  State().dialog = &dialog;
  State().settings.type = type;
  AppendRows(dialog, kEntryButtons);
  ShowPage(&dialog, FindChildNode(&dialog, Row::Entry));
}

void StoreLoginName(const WidgetValue& typed) { State().settings.loginName = typed.Text(); }

void StoreLoginPassword(const WidgetValue& typed) {
  WipeAndFreeString(State().settings.loginPassword);
  State().settings.loginPassword = typed.Text();
}

ValueData GetLoginLength() { return LENGTH_RANGE{0, PPPOE_CONFIG_DATA::kMaxLoginLength}; }

constexpr GUI_PAGE_ROW kPppoeRows[] = {
    {Row::Decoration, {}, Label, {272, 366, 170, 22}, kText, StringId::PppoeAccount},
    {Row::Entry,
     {},
     EditBox,
     {452, 361, 300, 30},
     theme::kEditBox,
     {},
     {.onValue = StoreLoginName,
      .value = [] { return WidgetValue(State().settings.loginName); },
      .data = GetLoginLength,
      .textStyle = TextStyle::Plain}},
    {Row::Decoration, {}, Label, {272, 416, 170, 22}, kText, StringId::PppoePassword},
    {Row::Entry,
     {},
     EditBox,
     {452, 411, 300, 30},
     theme::kEditBox,
     {},
     {.onValue = StoreLoginPassword,
      .value = [] { return WidgetValue(u""); },
      .data = GetLoginLength,
      .textStyle = TextStyle::Password}},
};

void ShowPppoeLogin() {
  GUI_NODE& dialog = BuildUpdateDialog(StringId::ConnectionPppoe, StringId::EnterPppoeLogin);
  AppendRows(dialog, kPppoeRows);
  ShowEntryDialog(dialog, ConnectionType::Pppoe);
}

// The first digit typed replaces the number.
constexpr auto kOctetBox = theme::Extend(theme::kEditBox, {{Attribute::AutoCommit, true}});

void AppendOctet(GUI_NODE& dialog, NODE_FRAME frame, uint8_t& octet, uint8_t highest) {
  GUI_NODE& box = AppendChildNode(dialog, {Row::Entry, {}, EditBox, frame, kOctetBox});
  const auto store = [&box, &octet, highest](const WidgetValue& typed) {
    octet = std::min<uint16_t>(typed.Number(), highest);
    SetNodeText(&box, octet);
  };
  const auto threeDigits = [] { return NUMBER_RANGE{0, 999, 1}; };
  box.text = octet;
  box.behaviour = {.onValue = store,
                   .data = threeDigits,
                   .textStyle = TextStyle::Signed16,
                   .valueStyle = ValueStyle::Field};
}

void AppendAddress(GUI_NODE& dialog, int16_t y, StringId caption, EFI_IPv4_ADDRESS& address,
                   uint8_t highestFirst) {
  constexpr int16_t kFirstX = 500;
  constexpr int16_t kPitch = 66;
  constexpr int16_t kWidth = 54;
  const int16_t textY = y + 5;
  AppendChildNode(dialog, {Row::Decoration, {}, Label, {272, textY, 220, 22}, kText, caption});
  int16_t x = kFirstX;
  for (uint8_t& octet : address.Addr) {
    if (x != kFirstX) {
      const int16_t dotX = x - 8;
      AppendChildNode(dialog, {Row::Decoration, {}, Label, {dotX, textY, 7, 22}, kText}).text =
          u".";
    }
    AppendOctet(dialog, {x, y, kWidth, 30}, octet, x == kFirstX ? highestFirst : kHighestOctet);
    x += kPitch;
  }
}

void ShowFixedAddresses() {
  GUI_NODE& dialog = BuildUpdateDialog(StringId::ConnectionFixedIp, StringId::EnterAddresses);
  FIXED_ADDRESSES& typed = State().settings.addresses;
  AppendAddress(dialog, 342, StringId::IpAddress, typed.station, kHighestUnicastOctet);
  AppendAddress(dialog, 382, StringId::SubnetMask, typed.subnetMask, kHighestOctet);
  AppendAddress(dialog, 422, StringId::DefaultGateway, typed.gateway, kHighestUnicastOctet);
  AppendAddress(dialog, 462, StringId::PrimaryDnsServer, typed.dnsServer, kHighestUnicastOctet);
  ShowEntryDialog(dialog, ConnectionType::Fixed);
}

constexpr DIALOG_CHOICE kConnectionTypes[] = {
    {StringId::ConnectionDhcp, SkinImage::ByDhcp, SkinImage::ByDhcpHot, SkinImage::ByDhcpChosen,
     [] { Connect(ConnectionType::Cable); }},
    {StringId::ConnectionPppoe, SkinImage::ByPppoe, SkinImage::ByPppoeHot, SkinImage::ByPppoeChosen,
     ShowPppoeLogin},
    {StringId::ConnectionFixedIp, SkinImage::ByFixedIp, SkinImage::ByFixedIpHot,
     SkinImage::ByFixedIpChosen, ShowFixedAddresses},
};

void ShowConnectionTypes() {
  WipeAndFreeString(State().settings.loginPassword);
  GUI_NODE& dialog = BuildUpdateDialog(StringId::NetworkConnection, StringId::SelectConnectionType);
  GUI_NODE& first = AppendChoices(dialog, kConnectionTypes, kDialogLeftButton);
  AppendChildNode(dialog, {Row::Button,
                           {},
                           PushButton,
                           kDialogRightButton,
                           theme::kButton,
                           StringId::Cancel,
                           {.onActivate = CloseUpdateDialog}});
  ShowPage(&dialog, &first);
}

}  // namespace

void AskForConnection(void (*connect)(const CONNECTION_SETTINGS&)) {
  State().connect = connect;
  ShowConnectionTypes();
}

#include "pages/front/boot_option_items.h"

#include <bit>

#include "engine/boot_options/boot_media.h"
#include "engine/boot_options/boot_options.h"
#include "gui/controls/push_button.h"
#include "gui/text/text_measure.h"
#include "pages/model/node_layout.h"
#include "platform/uefi/legacy_bios.h"

namespace {

constexpr char16_t kHighSurrogates = 0xD800;
constexpr char16_t kLowSurrogates = 0xDC00;

constexpr bool IsHighSurrogate(char16_t unit) {
  return unit >= kHighSurrogates && unit < kLowSurrogates;
}

// The first `length` units of the name, without a broken pair or white space at the end.
std::u16string ShortenName(std::u16string_view name, size_t length) {
  std::u16string_view start = name.substr(0, length);
  if (!start.empty() && IsHighSurrogate(start.back())) start.remove_suffix(1);
  while (!start.empty() && IsWhiteSpace(start.back())) start.remove_suffix(1);
  return std::u16string(start) + u"…";
}

// A name that needs more lines than the item has shows its start, on the lines that fit, and an
// ellipsis: centred, it would lose its first line, which tells the drives apart.
std::u16string FitNameToItem(CTextLabel& label, std::u16string_view name, int32_t room) {
  const auto fits = [&label, room](std::u16string_view text) {
    label.SetText(text);
    return label.GetView()->GetHeight() <= room;
  };
  if (fits(name)) return std::u16string(name);
  size_t length = 0;  // the longest start found to fit
  for (size_t step = std::bit_floor(name.size()); step > 0; step /= 2) {
    if (length + step < name.size() && fits(ShortenName(name, length + step))) length += step;
  }
  std::u16string shortened = ShortenName(name, length);
  label.SetText(shortened);
  return shortened;
}

}  // namespace

BootIcon BootOptionIconIndex(uint16_t number) {
  const BOOT_OPTION* option = BootOptionByNumber(number);
  if (!option) return BootIcon::Drive;
  if (!option->IsBbs())
    return StartsWithNode(option->Path(), PathNode::CdRom) ? BootIcon::Disc : BootIcon::Drive;
  switch (option->BbsDeviceType()) {
    case BBS_FLOPPY: return BootIcon::Floppy;
    case BBS_CDROM: return BootIcon::Disc;
    case BBS_USB: return BootIcon::Usb;
    default: return BootIcon::Drive;
  }
}

void SetButtonImages(GUI_NODE& button, SkinImage normal) {
  const auto first = static_cast<uint32_t>(normal);
  SetNodeAttribute(button, Attribute::Image, first);
  SetNodeAttribute(button, Attribute::FocusImage, first + 1);
  SetNodeAttribute(button, Attribute::HoverFocusImage, first + 1);
  SetNodeAttribute(button, Attribute::HoverImage, first + 2);
}

void ShowNameOnButton(GUI_NODE& button, std::function<std::u16string()> name) {
  button.behaviour.value = [&button, name = std::move(name)]() -> WidgetValue {
    std::u16string text = name();
    auto* widget = button.WidgetAs<CPushButton>();
    if (!widget) return text;
    return FitNameToItem(*widget->GetLabel(), text, widget->GetContent()->GetHeight());
  };
}

void AppendBootOptionItem(GUI_NODE& strip, uint16_t number, AttributeList style,
                          std::span<const SkinImage> images) {
  GUI_NODE& item = AppendChildNode(strip, {{}, {}, WidgetKind::PushButton, {}, style});
  ShowNameOnButton(item, [number] {
    const BOOT_OPTION* option = BootOptionByNumber(number);
    return option ? GetBootOptionName(*option) : std::u16string();
  });
  // Without a handler the pointer would not turn into a hand over it.
  item.behaviour.onActivate = [] {};
  SetButtonImages(item, images[static_cast<size_t>(BootOptionIconIndex(number))]);
}

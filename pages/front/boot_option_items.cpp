#include "pages/front/boot_option_items.h"

#include "engine/boot_options/boot_media.h"
#include "engine/boot_options/boot_options.h"
#include "pages/model/node_layout.h"
#include "platform/uefi/legacy_bios.h"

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

void AppendBootOptionItem(GUI_NODE& strip, uint16_t number, AttributeList style,
                          std::span<const SkinImage> images) {
  GUI_NODE& item = AppendChildNode(strip, {{}, {}, WidgetKind::PushButton, {}, style});
  item.behaviour.value = [number]() -> WidgetValue {
    const BOOT_OPTION* option = BootOptionByNumber(number);
    return option ? GetBootOptionName(*option) : u"";
  };
  // Without a handler the pointer would not turn into a hand over it.
  item.behaviour.onActivate = [] {};
  SetButtonImages(item, images[static_cast<size_t>(BootOptionIconIndex(number))]);
}

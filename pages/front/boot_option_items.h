// What the pages that list boot options share.
#pragma once

#include <functional>
#include <string>

#include "pages/model/node.h"
#include "resources/skin_ids.h"

enum class BootIcon { Floppy, Drive, Disc, Usb };

// By the first node of the option's path; Drive also for a number that no option has.
BootIcon BootOptionIconIndex(uint16_t number);

// A button's skin images follow each other: normal, focused, hovered.
void SetButtonImages(GUI_NODE& button, SkinImage normal);

// Its widget shows the name, or, when that needs more lines than it has, the name's start and an
// ellipsis.
void ShowNameOnButton(GUI_NODE& button, std::function<std::u16string()> name);

// A button with the option's name, and the images that `images` has for its BootIcon.
void AppendBootOptionItem(GUI_NODE& strip, uint16_t number, AttributeList style,
                          std::span<const SkinImage> images);

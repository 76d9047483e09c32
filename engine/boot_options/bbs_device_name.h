#pragma once

#include <cstddef>
#include <string>

#include "engine/boot_options/legacy_bios.h"

// What the menus call entry `index` of the BBS table: the name that its option ROM gave it, else
// its bus and kind, followed by the size of its medium. At most 50 characters.
std::u16string NameBbsDevice(const BBS_INFO& bbs, size_t index);

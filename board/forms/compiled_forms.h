// What tools/compile_forms.py makes of the descriptions in this folder.
#pragma once

#include "platform/runtime/buffer.h"

namespace board {

// HII package lists. The forms package comes first in each.
ByteView GetSetupPackages();
ByteView GetLightingPackages();
ByteView GetTestedLightingPackages();

// A run of {GUID, 32-bit attributes, terminated name, 32-bit size, value}.
ByteView GetFactoryVariables();

}  // namespace board

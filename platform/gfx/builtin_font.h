#pragma once

#include "platform/runtime/buffer.h"

// The TrueType font that the build puts into the image.
ByteView BuiltinFontBytes();

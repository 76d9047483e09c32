#pragma once

#include <memory>

#include "platform/gfx/image_decoder.h"

// Null unless the stream goes on with the PNG signature.
std::unique_ptr<SkImageDecoder> PngDecoderFactory(SkStream& stream);

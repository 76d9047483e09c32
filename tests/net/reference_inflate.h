// zlib, as the yardstick for our own DEFLATE decoder.
#pragma once

#include <zlib.h>

#include <cstdlib>
#include <optional>

#include "platform/runtime/buffer.h"

// The bytes read, or nothing when the stream does not end well within the output.
inline std::optional<size_t> InflateWithZlib(ByteView stream, ByteSpan output) {
  z_stream zlib{.next_in = const_cast<uint8_t*>(stream.data()),
                .avail_in = static_cast<uInt>(stream.size()),
                .next_out = output.data(),
                .avail_out = static_cast<uInt>(output.size()),
                .zalloc = [](void*, uInt count, uInt size) { return std::calloc(count, size); },
                .zfree = [](void*, void* block) { std::free(block); }};
  if (inflateInit2(&zlib, -MAX_WBITS) != Z_OK) std::abort();
  const bool ended = inflate(&zlib, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&zlib);
  return ended ? std::optional<size_t>(zlib.total_in) : std::nullopt;
}

// LZMA data that lies whole in memory: five property bytes, the unpacked size, the stream.
#pragma once

#include <optional>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

inline constexpr size_t kLzmaScratchSize = 0x10000;

// The size that the header announces; nothing when no stream follows the header.
std::optional<uint64_t> GetLzmaUnpackedSize(ByteView data);

// EFI_INVALID_PARAMETER for a damaged stream, or when a buffer is too small.
EFI_STATUS DecompressLzmaBuffer(ByteView data, ByteSpan destination, ByteSpan scratch);

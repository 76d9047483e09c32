#include "pages/flash/lzma_buffer.h"

#include <LzmaDec.h>

#include "platform/runtime/byte_reader.h"

namespace {

constexpr size_t kHeaderSize = LZMA_PROPS_SIZE + sizeof(uint64_t);
constexpr size_t kShortestStream = 5;

// Hands the scratch area out front to back, and takes nothing back.
struct SCRATCH_ALLOCATOR {
  ISzAlloc functions;
  ByteSpan rest;
};

void* LzmaScratchAlloc(void* allocator, size_t size) {
  ByteSpan& rest = static_cast<SCRATCH_ALLOCATOR*>(allocator)->rest;
  if (size > rest.size()) return nullptr;
  return std::exchange(rest, rest.subspan(size)).data();
}

}  // namespace

std::optional<uint64_t> GetLzmaUnpackedSize(ByteView data) {
  if (data.size() < kHeaderSize + kShortestStream) return std::nullopt;
  return ReadAt<uint64_t>(data, LZMA_PROPS_SIZE);
}

EFI_STATUS DecompressLzmaBuffer(ByteView data, ByteSpan destination, ByteSpan scratch) {
  const std::optional<uint64_t> size = GetLzmaUnpackedSize(data);
  if (!size || *size > destination.size() || scratch.size() < kLzmaScratchSize) {
    return EFI_INVALID_PARAMETER;
  }
  SCRATCH_ALLOCATOR allocator{{LzmaScratchAlloc, [](void*, void*) {}},
                              scratch.first(kLzmaScratchSize)};
  SizeT written = *size;
  SizeT streamSize = data.size() - kHeaderSize;
  ELzmaStatus state{};
  const SRes result =
      LzmaDecode(destination.data(), &written, data.data() + kHeaderSize, &streamSize, data.data(),
                 LZMA_PROPS_SIZE, LZMA_FINISH_END, &state, &allocator.functions);
  return result == SZ_OK && written == *size ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

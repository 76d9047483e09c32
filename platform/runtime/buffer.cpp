#include "platform/runtime/buffer.h"

#include "platform/uefi/services.h"

void* AllocBsPool(size_t size) {
  void* block = nullptr;
  return IsError(gBS->AllocatePool(EfiBootServicesData, size, &block)) ? nullptr : block;
}

void* AllocZeroedPool(size_t size) {
  void* block = AllocBsPool(size);
  if (block) std::memset(block, 0, size);
  return block;
}

void PoolDeleter::operator()(void* block) const {
  if (block) gBS->FreePool(block);
}

void WipeMemory(void* block, size_t size) {
  if (size == 0) return;
  std::memset(block, 0, size);
  asm volatile("" : : "r"(block) : "memory");
}

void WipeAndFreeString(std::u16string& secret) {
  WipeMemory(secret.data(), secret.capacity() * sizeof(char16_t));
  secret.clear();
  secret.shrink_to_fit();
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  block_ = std::move(other.block_);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

Buffer Buffer::Allocate(size_t size) { return Adopt(size ? AllocZeroedPool(size) : nullptr, size); }

Buffer Buffer::Copy(ByteView bytes) {
  Buffer copy = Adopt(bytes.empty() ? nullptr : AllocBsPool(bytes.size()), bytes.size());
  CopyBytes(copy.Span(), bytes);
  return copy;
}

Buffer Buffer::Adopt(void* poolBlock, size_t size) {
  Buffer buffer;
  buffer.block_.reset(static_cast<uint8_t*>(poolBlock));
  buffer.size_ = poolBlock ? size : 0;
  return buffer;
}

bool Buffer::Resize(size_t size) {
  if (size == size_) return true;
  Buffer resized = Allocate(size);
  if (resized.size() != size) return false;
  CopyBytes(resized.Span(), View());
  *this = std::move(resized);
  return true;
}

bool Buffer::Append(ByteView bytes) {
  const size_t end = size_;
  if (!Resize(end + bytes.size())) return false;
  CopyBytes(Span().subspan(end), bytes);
  return true;
}

uint8_t* Buffer::Release() {
  size_ = 0;
  return block_.release();
}

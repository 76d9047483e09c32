#include "platform/gfx/stream.h"

#include <algorithm>

std::span<const uint8_t> SkStream::readAll(HeapArray<uint8_t>& storage) {
  storage = HeapArray<uint8_t>(getLength());
  if (!storage || !rewind() || read(storage.span()) != storage.size()) return {};
  return storage.span();
}

size_t SkMemoryStream::read(std::span<uint8_t> buffer) {
  const auto rest = bytes_.subspan(position_);
  const size_t count = skip(buffer.size());
  std::ranges::copy(rest.first(count), buffer.begin());
  return count;
}

size_t SkMemoryStream::skip(size_t count) {
  count = std::min(count, bytes_.size() - position_);
  position_ += count;
  return count;
}

bool SkMemoryStream::rewind() {
  position_ = 0;
  return true;
}

size_t SkFILEStream::read(std::span<uint8_t> buffer) {
  return file_ ? ReadPortFile(*file_, buffer) : 0;
}

size_t SkFILEStream::skip(size_t count) {
  if (!file_ || count > UINT32_MAX) return 0;
  return IsError(SeekPortFile(*file_, count, SeekOrigin::Current)) ? 0 : count;
}

bool SkFILEStream::rewind() {
  if (file_ && !RewindPortFile(*file_)) file_.reset();
  return isValid();
}

size_t SkFILEStream::getLength() const { return file_ ? GetPortFileSize(*file_) : 0; }

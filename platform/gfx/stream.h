#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gfx/file_port.h"
#include "platform/gfx/heap_array.h"

// Where images and fonts are read from.
class SkStream {
 public:
  virtual ~SkStream() = default;

  // Both return how many bytes they consumed.
  virtual size_t read(std::span<uint8_t> buffer) = 0;
  virtual size_t skip(size_t count) = 0;
  virtual bool rewind() = 0;
  virtual size_t getLength() const = 0;

  // The whole stream: in place if it lies in memory, else read into `storage`. Empty on failure.
  virtual std::span<const uint8_t> readAll(HeapArray<uint8_t>& storage);
};

// Reads bytes that it neither copies nor owns.
class SkMemoryStream final : public SkStream {
 public:
  explicit SkMemoryStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t read(std::span<uint8_t> buffer) override;
  size_t skip(size_t count) override;
  bool rewind() override;
  size_t getLength() const override { return bytes_.size(); }
  std::span<const uint8_t> readAll(HeapArray<uint8_t>&) override { return bytes_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// Reads a file of the file port, so a read is all or nothing. An invalid stream has no bytes.
class SkFILEStream final : public SkStream {
 public:
  explicit SkFILEStream(std::string_view name) : file_(OpenPortFileForReading(name)) {}

  bool isValid() const { return file_ != nullptr; }

  size_t read(std::span<uint8_t> buffer) override;
  size_t skip(size_t count) override;
  // A failure makes the stream invalid.
  bool rewind() override;
  size_t getLength() const override;

 private:
  PortFilePtr file_;
};

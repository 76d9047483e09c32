// The files that the 2D layer can open: "file://" and a path on any file-system volume, or the
// plain name of a file that is built into the driver image.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/uefi/types.h"

inline constexpr std::string_view kBuiltinFontName = "DroidSans.ttf";

inline constexpr uint64_t kPortFileRead = 1;
inline constexpr uint64_t kPortFileWrite = 2;

enum class SeekOrigin : uint32_t { Start, Current, End };

struct PORT_FILE;

void ClosePortFile(PORT_FILE* file);

struct PortFileCloser {
  void operator()(PORT_FILE* file) const { ClosePortFile(file); }
};
using PortFilePtr = std::unique_ptr<PORT_FILE, PortFileCloser>;

// A path is looked for on the volume that the driver was loaded from, then on the volume that it
// names itself ("file://fs1:\logo.png"), then on the others in order. Null when it is nowhere.
PortFilePtr OpenPortFile(std::string_view name, uint64_t flags);
PortFilePtr OpenPortFileForReading(std::string_view name);

// All or nothing: the buffer's size, or 0.
uint32_t ReadPortFile(PORT_FILE& file, std::span<uint8_t> buffer);
EFI_STATUS SeekPortFile(PORT_FILE& file, uint32_t offset, SeekOrigin origin);
uint32_t GetPortFileSize(const PORT_FILE& file);
bool RewindPortFile(PORT_FILE& file);

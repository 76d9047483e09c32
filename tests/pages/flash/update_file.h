// Builds volumes and update files for the reference board.
#pragma once

#include <string_view>

#include "board/flash/firmware_image.h"
#include "platform/protocols/board_identity.h"
#include "platform/protocols/flash.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/sim/bytes.h"

namespace update_file {

using sim::Bytes;

inline constexpr size_t kCapsuleHeaderSize = 2048;

inline Bytes Padded(Bytes bytes, size_t alignment, uint8_t filler = 0xFF) {
  bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, filler);
  return bytes;
}

inline Bytes Section(EFI_SECTION_TYPE type, const Bytes& body) {
  return Padded(sim::Pack(static_cast<uint32_t>(type << 24 | (4 + body.size())), body), 4, 0);
}

inline Bytes File(const EFI_GUID& name, EFI_FV_FILETYPE type, const Bytes& data) {
  const auto sizeAndState = static_cast<uint32_t>(0xF8000000 | (24 + data.size()));
  return Padded(sim::Pack(name, uint16_t{0}, type, uint8_t{0}, sizeAndState, data), 8);
}

inline Bytes Volume(const Bytes& files) {
  EFI_FIRMWARE_VOLUME_HEADER header{.Signature = EFI_FVH_SIGNATURE, .HeaderLength = 72};
  header.FvLength = (header.HeaderLength + files.size() + 4095) / 4096 * 4096;
  return Padded(sim::Pack(header, Bytes(16), files), 4096);
}

inline Bytes DriverVolume(const Bytes& sections) {
  return Volume(File(FLASH_DRIVER_FILE_GUID, EFI_FV_FILETYPE_DRIVER, sections));
}

// Version 2001, with about 300 KB of patterned contents before the flash driver.
inline Bytes FirmwareImage(const Bytes& driver, std::string_view model = kBoardName) {
  Bytes contents(75 * 4096);
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = i % 251;
  sim::Append(contents, DriverVolume(Section(EFI_SECTION_PE32, driver)));

  board::FIRMWARE_IMAGE_HEADER header{{'Z', 'E', 'L', 'T', '-', 'F', 'W', '1'},
                                      static_cast<uint32_t>(4096 + contents.size()),
                                      {"", "20", "01", "03/16/2020"},
                                      Sha256(contents)};
  model.copy(header.identity.model, model.size());
  header.headerDigest = Sha256(BytesOf(header).first(sizeof(header) - sizeof(SHA256_DIGEST)));
  return sim::Pack(Padded(sim::Pack(header), 4096), contents);
}

// The image, with a header that claims `extra` bytes more than there are, and a digest that fits.
inline Bytes Overstated(Bytes image, uint32_t extra) {
  auto header = ReadAt<board::FIRMWARE_IMAGE_HEADER>(image, 0);
  header.imageSize += extra;
  header.headerDigest = Sha256(BytesOf(header).first(sizeof(header) - sizeof(SHA256_DIGEST)));
  WriteAt(ByteSpan(image), 0, header);
  return image;
}

inline Bytes Capsule(const Bytes& image, const EFI_GUID& guid = FIRMWARE_IMAGE_CAPSULE_GUID) {
  const auto size = static_cast<uint32_t>(kCapsuleHeaderSize + image.size());
  const FIRMWARE_CAPSULE_HEADER header{{guid, kCapsuleHeaderSize, 0, size}, kCapsuleHeaderSize};
  return sim::Pack(Padded(sim::Pack(header), kCapsuleHeaderSize, 0), image);
}

}  // namespace update_file

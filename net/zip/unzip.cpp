#include "net/zip/unzip.h"

#include "engine/base/text.h"
#include "net/debug_print.h"
#include "net/zip/inflate.h"
#include "platform/runtime/ascii_scan.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint16_t kDeflated = 8;
constexpr size_t kMaxNameLength = 127;
// DEFLATE packs no tighter than this, so a header that claims more is wrong.
constexpr uint64_t kBestRatio = 1032;

#pragma pack(push, 1)
struct ZIP_LOCAL_HEADER {
  uint32_t signature;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t method;
  uint32_t modified;
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
  uint16_t nameLength;
  uint16_t extraLength;
};
#pragma pack(pop)
static_assert(sizeof(ZIP_LOCAL_HEADER) == 30);

// Empty unless it names a plain file. FAT ignores trailing dots and blanks.
std::string_view GetFileName(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
  return SkipAny(name, ". ").empty() || name.size() > kMaxNameLength ? std::string_view() : name;
}

}  // namespace

EFI_STATUS UnzipRom(ByteView archive, Buffer& rom, std::u16string& name) {
  NetDebugPrint("Unzip ROM \n");
  ByteReader in(archive);
  const auto header = in.Read<ZIP_LOCAL_HEADER>();
  const std::string_view fileName = GetFileName(AsAscii(in.Bytes(header.nameLength)));
  in.Skip(header.extraLength);
  const ByteView deflated = in.Bytes(header.compressedSize);
  NetDebugPrint(" read Zip File C8outFileName = %a\n", fileName);
  if (!in.Ok() || header.signature != kLocalHeaderSignature || header.method != kDeflated ||
      fileName.empty() || header.size == 0 || header.size > deflated.size() * kBestRatio) {
    return EFI_CRC_ERROR;
  }

  Buffer image = Buffer::Allocate(header.size);
  if (!image) return EFI_OUT_OF_RESOURCES;
  size_t written = image.size();
  size_t consumed = deflated.size();
  NetDebugPrint("inflate \n");
  const InflateResult result = InflateRaw(image.data(), written, deflated.data(), consumed);
  NetDebugPrint("inflate2 \n");

  uint32_t crc = 0;
  gBS->CalculateCrc32(image.data(), image.size(), &crc);
  if (result != InflateResult::Success || written != image.size() || crc != header.crc) {
    NetDebugPrint("Check CRC32 error: %x != %x\n", uint32_t{header.crc}, crc);
    return EFI_CRC_ERROR;
  }
  NetDebugPrint("Check CRC32 ok!!\nUnzip ROM2 \n");
  NetDebugPrint("Unzip outputBuffer = %lx, 10h = %lx\n", ReadAt<uint64_t>(image.View(), 0),
                ReadAt<uint64_t>(image.View(), 0x10));
  NetDebugPrint("Unzip outputBufferSize = %x, HTTPptr->RomSize = %d\n", written, written);
  rom = std::move(image);
  name = AsciiToWide(fileName);
  return EFI_SUCCESS;
}

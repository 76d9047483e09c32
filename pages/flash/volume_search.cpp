#include "pages/flash/volume_search.h"

#include <optional>

#include "pages/flash/lzma_buffer.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/decompress.h"
#include "platform/uefi/services.h"

namespace {

constexpr size_t kVolumeAlignment = 4096;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
constexpr uint8_t kErased = 0xFF;

// One level of volumes in files, or of sections in sections.
class CNesting {
 public:
  explicit CNesting(size_t& depth) : depth_(++depth) {}
  CNesting(const CNesting&) = delete;
  CNesting& operator=(const CNesting&) = delete;
  ~CNesting() { --depth_; }

 private:
  size_t& depth_;
};

struct NAMED_FILE {
  EFI_GUID name;
  FFS_FILE file;
};

struct SECTION {
  EFI_SECTION_TYPE type;
  ByteView whole;
  ByteView body;
};

void SkipToMultiple(ByteReader& in, size_t alignment) {
  in.Skip((alignment - in.Offset() % alignment) % alignment);
}

// The rest of a record that began at `start` and is `size` bytes long in all.
ByteView ReadBody(ByteReader& in, size_t start, uint64_t size) {
  const size_t headerSize = in.Offset() - start;
  if (size < headerSize) in.Fail();
  return in.Bytes(size - headerSize);
}

// The volume at the start of `bytes`; empty unless there is one, and all of it.
ByteView VolumeAt(ByteView bytes) {
  const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(bytes, 0);
  const bool whole = header.FvLength >= sizeof(header) && header.FvLength <= bytes.size();
  return header.Signature == EFI_FVH_SIGNATURE && whole ? bytes.first(header.FvLength) : ByteView();
}

size_t FirstFileOffset(ByteView volume) {
  const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume, 0);
  if (header.ExtHeaderOffset == 0) return header.HeaderLength;
  return size_t{header.ExtHeaderOffset} +
         ReadAt<EFI_FIRMWARE_VOLUME_EXT_HEADER>(volume, header.ExtHeaderOffset).ExtHeaderSize;
}

// Nothing at erased space, and at a file that does not fit.
std::optional<NAMED_FILE> ReadFile(ByteReader& in) {
  SkipToMultiple(in, kFileAlignment);
  const size_t start = in.Offset();
  const auto header = in.Read<EFI_FFS_FILE_HEADER>();
  const bool large = (header.Attributes & FFS_ATTRIB_LARGE_FILE) != 0;
  const uint64_t size = large ? in.U64() : ReadSize24(header.Size);
  const ByteView data = ReadBody(in, start, size);
  if (!in.Ok() || header.State == kErased) return std::nullopt;
  return NAMED_FILE{header.Name, {header.Type, data}};
}

// Erased space reads as a section too large to fit.
std::optional<SECTION> ReadSection(ByteReader& in, ByteView sections) {
  SkipToMultiple(in, kSectionAlignment);
  const size_t start = in.Offset();
  const auto header = in.Read<EFI_COMMON_SECTION_HEADER>();
  const uint32_t shortSize = ReadSize24(header.Size);
  const uint32_t size = shortSize == kExtendedSectionSize ? in.U32() : shortSize;
  const ByteView body = ReadBody(in, start, size);
  if (!in.Ok()) return std::nullopt;
  return SECTION{header.Type, sections.subspan(start, size), body};
}

// Nothing when no driver knows the section's definition, or when it refuses the section.
std::optional<Buffer> ExtractGuidedSection(const SECTION& section) {
  ByteReader in(section.body);
  const auto definition = in.Read<EFI_GUID>();
  const size_t dataOffset = in.U16();
  in.U16();  // attributes
  if (!in.Ok() || dataOffset > section.whole.size()) return std::nullopt;

  const auto* extractor = LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(definition);
  void* output = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (!extractor || IsError(extractor->ExtractSection(extractor, section.whole.data(), &output,
                                                      &size, &authentication))) {
    return std::nullopt;
  }
  return Buffer::Adopt(output, size);
}

}  // namespace

EFI_STATUS CVolumeSearch::FindFvFile(ByteView image, const EFI_GUID& name, FFS_FILE& file) {
  const CNesting nesting(depth_);
  EFI_STATUS result = EFI_NOT_FOUND;
  for (size_t offset = 0; offset < image.size() && depth_ <= kMaxDepth;) {
    const ByteView volume = VolumeAt(image.subspan(offset));
    offset += volume.empty() ? kVolumeAlignment : volume.size();
    result = FindInVolume(volume, name, file);
    if (!IsError(result)) break;
  }
  return result;
}

EFI_STATUS CVolumeSearch::FindInVolume(ByteView volume, const EFI_GUID& name, FFS_FILE& file) {
  ByteReader in(volume);
  in.Skip(FirstFileOffset(volume));
  while (const std::optional<NAMED_FILE> next = ReadFile(in)) {
    if (next->name == name) {
      file = next->file;
      return EFI_SUCCESS;
    }
    ByteView inner;
    if (next->file.type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE &&
        !IsError(FindFfsSection(next->file.data, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner)) &&
        !IsError(FindFvFile(inner, name, file))) {
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS CVolumeSearch::FindFfsSection(ByteView image, const EFI_GUID& name,
                                         EFI_SECTION_TYPE type, ByteView& section) {
  FFS_FILE file{};
  if (const EFI_STATUS status = FindFvFile(image, name, file); IsError(status)) return status;
  if (file.type == EFI_FV_FILETYPE_RAW || file.type == EFI_FV_FILETYPE_FFS_PAD) {
    return EFI_NOT_FOUND;
  }
  return FindFfsSection(file.data, type, section);
}

EFI_STATUS CVolumeSearch::FindFfsSection(ByteView sections, EFI_SECTION_TYPE type,
                                         ByteView& section) {
  const CNesting nesting(depth_);
  if (depth_ > kMaxDepth) return EFI_NOT_FOUND;
  EFI_STATUS result = EFI_NOT_FOUND;
  ByteReader in(sections);
  while (const std::optional<SECTION> next = ReadSection(in, sections)) {
    if (next->type == type) {
      section = next->body;
      return EFI_SUCCESS;
    }
    if (next->type == EFI_SECTION_GUID_DEFINED) {
      if (std::optional<Buffer> extracted = ExtractGuidedSection(*next)) {
        return FindInUnpacked(std::move(*extracted), type, section);
      }
    } else if (next->type == EFI_SECTION_COMPRESSION) {
      result = DecompressSection(next->body, type, section);
      if (!IsError(result)) break;
    }
  }
  return result;
}

EFI_STATUS CVolumeSearch::DecompressSection(ByteView body, EFI_SECTION_TYPE type,
                                            ByteView& section) {
  if (!IsProtocolInstalled(EFI_DECOMPRESS_PROTOCOL::kGuid)) return EFI_NOT_FOUND;
  ByteReader in(body);
  in.U32();  // the unpacked length, which the packed data gives again
  const uint8_t compression = in.U8();
  const ByteView packed = in.Rest();
  if (!in.Ok()) return EFI_INVALID_PARAMETER;
  if (compression == EFI_NOT_COMPRESSED) return FindFfsSection(packed, type, section);

  Buffer unpacked;
  const EFI_STATUS status = compression == EFI_STANDARD_COMPRESSION
                                ? UnpackStandard(packed, unpacked)
                                : UnpackLzma(packed, unpacked);
  return IsError(status) ? status : FindInUnpacked(std::move(unpacked), type, section);
}

EFI_STATUS CVolumeSearch::UnpackStandard(ByteView packed, Buffer& unpacked) {
  auto* decoder = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
  uint32_t size = 0;
  uint32_t scratchSize = 0;
  EFI_STATUS status = decoder->GetInfo(decoder, packed.data(), packed.size(), &size, &scratchSize);
  Buffer scratch;
  if (!IsError(status)) status = Allocate(size, unpacked);
  if (!IsError(status)) status = Allocate(scratchSize, scratch);
  if (IsError(status)) return status;
  return decoder->Decompress(decoder, packed.data(), packed.size(), unpacked.data(), size,
                             scratch.data(), scratchSize);
}

EFI_STATUS CVolumeSearch::UnpackLzma(ByteView packed, Buffer& unpacked) {
  const std::optional<uint64_t> size = GetLzmaUnpackedSize(packed);
  if (size.value_or(0) == 0) return EFI_INVALID_PARAMETER;
  Buffer scratch;
  EFI_STATUS status = Allocate(*size, unpacked);
  if (!IsError(status)) status = Allocate(kLzmaScratchSize, scratch);
  return IsError(status) ? status : DecompressLzmaBuffer(packed, unpacked.Span(), scratch.Span());
}

EFI_STATUS CVolumeSearch::Allocate(uint64_t size, Buffer& buffer) {
  if (size > budget_) return EFI_INVALID_PARAMETER;
  budget_ -= size;
  buffer = Buffer::Allocate(size);
  return buffer.size() == size ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS CVolumeSearch::FindInUnpacked(Buffer unpacked, EFI_SECTION_TYPE type,
                                         ByteView& section) {
  const EFI_STATUS status = FindFfsSection(unpacked.View(), type, section);
  if (!IsError(status)) unpacked_.push_back(std::move(unpacked));
  return status;
}

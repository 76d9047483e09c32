#include "tests/sim/core/firmware_volumes.h"

#include <algorithm>
#include <optional>

#include "tests/sim/device_paths.h"

namespace sim {
namespace {

constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;

constexpr size_t AlignUp(size_t offset, size_t alignment) {
  return (offset + alignment - 1) / alignment * alignment;
}

// As on real firmware, padding after a file's last section makes the file unreadable.
std::optional<std::vector<FirmwareSection>> ParseSections(ByteView body) {
  std::vector<FirmwareSection> sections;
  for (size_t offset = 0; offset < body.size();) {
    offset = AlignUp(offset, kSectionAlignment);
    const auto header = Unpack<EFI_COMMON_SECTION_HEADER>(body, offset);
    size_t headerSize = sizeof(header);
    size_t size = ReadSize24(header.Size);
    if (size == kExtendedSectionSize) {
      size = Unpack<uint32_t>(body, offset + headerSize);
      headerSize += sizeof(uint32_t);
    }
    if (size < headerSize || offset + size > body.size()) return std::nullopt;
    sections.push_back(
        {header.Type, ToBytes(body.subspan(offset + headerSize, size - headerSize))});
    offset += size;
  }
  return sections;
}

std::optional<std::vector<FirmwareFile>> ParseVolume(ByteView packed) {
  const auto volume = Unpack<EFI_FIRMWARE_VOLUME_HEADER>(packed);
  if (volume.Signature != EFI_FVH_SIGNATURE || volume.FvLength > packed.size()) return std::nullopt;
  packed = packed.first(volume.FvLength);
  size_t offset = volume.HeaderLength;
  if (volume.ExtHeaderOffset != 0) {
    offset = volume.ExtHeaderOffset +
             Unpack<EFI_FIRMWARE_VOLUME_EXT_HEADER>(packed, volume.ExtHeaderOffset).ExtHeaderSize;
  }
  const uint8_t erased = (volume.Attributes & EFI_FVB2_ERASE_POLARITY) != 0 ? 0xFF : 0;
  std::vector<FirmwareFile> files;
  while ((offset = AlignUp(offset, kFileAlignment)) + sizeof(EFI_FFS_FILE_HEADER) <=
         packed.size()) {
    const auto header = Unpack<EFI_FFS_FILE_HEADER>(packed, offset);
    if (header.State == erased) break;
    size_t headerSize = sizeof(header);
    size_t size = ReadSize24(header.Size);
    if ((header.Attributes & FFS_ATTRIB_LARGE_FILE) != 0) {
      size = Unpack<uint64_t>(packed, offset + headerSize);
      headerSize += sizeof(uint64_t);
    }
    if (size < headerSize || size > packed.size() - offset) return std::nullopt;
    const ByteView body = packed.subspan(offset + headerSize, size - headerSize);
    offset += size;
    if (header.Type == EFI_FV_FILETYPE_RAW) {
      files.push_back({header.Name, header.Type, {{EFI_SECTION_RAW, ToBytes(body)}}});
    } else if (header.Type != EFI_FV_FILETYPE_FFS_PAD) {
      auto sections = ParseSections(body);
      if (sections) files.push_back({header.Name, header.Type, std::move(*sections)});
    }
  }
  return files;
}

Bytes PackBody(const FirmwareFile& file) {
  Bytes body;
  for (const auto& [type, data] : file.sections) {
    if (file.type != EFI_FV_FILETYPE_RAW) {
      body.resize(AlignUp(body.size(), kSectionAlignment));
      Append(body,
             static_cast<uint32_t>((data.size() + sizeof(EFI_COMMON_SECTION_HEADER)) | type << 24));
    }
    Append(body, data);
  }
  return body;
}

const FirmwareSection* FindSection(const FirmwareFile& file, EFI_SECTION_TYPE type,
                                   size_t instance) {
  if (file.type == EFI_FV_FILETYPE_RAW) return nullptr;
  for (const FirmwareSection& section : file.sections) {
    if (section.type == type && instance-- == 0) return &section;
  }
  return nullptr;
}

}  // namespace

class FirmwareVolumes::Volume : Pinned {
 public:
  Volume(Pool& pool, std::vector<FirmwareFile> files, ByteView packed)
      : pool_(pool), files_(std::move(files)), packed_(packed) {}

  EFI_HANDLE Handle() const { return handle_; }
  const std::vector<FirmwareFile>& Files() const { return files_; }

  void Install(Handles& handles) {
    const uint64_t start =
        reinterpret_cast<uintptr_t>(packed_.empty() ? NewToken() : packed_.data());
    const Bytes range = Pack(EfiBootServicesData, start, start + packed_.size() - 1);
    handle_ = handles.InstallPath(MakePath({MakeNode(PathNode::MemoryMapped, range)}));
    if (!packed_.empty()) handles.Install(blocks_.Get(), handle_);
    handles.Install(volume_.Get(), handle_);
  }

 private:
  const FirmwareFile* Find(const EFI_GUID& name) const {
    const auto found = std::ranges::find(files_, name, &FirmwareFile::name);
    return found != files_.end() ? &*found : nullptr;
  }

  // A buffer of the caller's that is too small is filled, with a warning.
  EFI_STATUS Deliver(ByteView data, void** buffer, size_t* size) {
    const size_t room = std::exchange(*size, data.size());
    if (*buffer == nullptr) return pool_.Give(data, buffer);
    std::ranges::copy(data.first(std::min(room, data.size())), static_cast<uint8_t*>(*buffer));
    return room < data.size() ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
  }

  EFI_STATUS ReadFile(const EFI_GUID* name, void** buffer, size_t* size, EFI_FV_FILETYPE* type,
                      EFI_FV_FILE_ATTRIBUTES* attributes, uint32_t* authentication) {
    const FirmwareFile* file = Find(*name);
    if (file == nullptr) return EFI_NOT_FOUND;
    *type = file->type;
    *attributes = 0;
    *authentication = 0;
    const Bytes body = PackBody(*file);
    if (buffer != nullptr) return Deliver(body, buffer, size);
    *size = body.size();
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance,
                         void** buffer, size_t* size, uint32_t* authentication) {
    const FirmwareFile* file = Find(*name);
    const FirmwareSection* section = file != nullptr ? FindSection(*file, type, instance) : nullptr;
    if (section == nullptr) return EFI_NOT_FOUND;
    *authentication = 0;
    return Deliver(section->data, buffer, size);
  }

  EFI_STATUS GetNextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                         EFI_FV_FILE_ATTRIBUTES* attributes, size_t* size) {
    for (auto& next = *static_cast<size_t*>(key); next < files_.size();) {
      const FirmwareFile& file = files_[next++];
      if (*type != EFI_FV_FILETYPE_ALL && *type != file.type) continue;
      *name = file.name;
      uint32_t authentication = 0;
      return ReadFile(name, nullptr, size, type, attributes, &authentication);
    }
    return EFI_NOT_FOUND;
  }

  EFI_STATUS GetAttributes(EFI_FVB_ATTRIBUTES_2* attributes) {
    *attributes = Unpack<EFI_FIRMWARE_VOLUME_HEADER>(packed_).Attributes;
    return EFI_SUCCESS;
  }

  EFI_STATUS GetPhysicalAddress(EFI_PHYSICAL_ADDRESS* address) {
    *address = reinterpret_cast<uintptr_t>(packed_.data());
    return EFI_SUCCESS;
  }

  Pool& pool_;
  std::vector<FirmwareFile> files_;
  ByteView packed_;
  EFI_HANDLE handle_ = nullptr;
  Interface<EFI_FIRMWARE_VOLUME2_PROTOCOL> volume_{{.ReadFile = kMethod<&Volume::ReadFile>,
                                                    .ReadSection = kMethod<&Volume::ReadSection>,
                                                    .GetNextFile = kMethod<&Volume::GetNextFile>,
                                                    .KeySize = sizeof(size_t)},
                                                   this};
  Interface<EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL> blocks_{
      {.GetAttributes = kMethod<&Volume::GetAttributes>,
       .GetPhysicalAddress = kMethod<&Volume::GetPhysicalAddress>,
       .GetBlockSize = kAnswer<EFI_UNSUPPORTED>,
       .Read = kAnswer<EFI_UNSUPPORTED>},
      this};
};

FirmwareVolumes::FirmwareVolumes(Handles& handles, Pool& pool, Images& images)
    : handles_(handles), pool_(pool), images_(images) {}

FirmwareVolumes::~FirmwareVolumes() = default;

EFI_HANDLE FirmwareVolumes::Add(std::vector<FirmwareFile> files) {
  return Publish(std::move(files), {});
}

EFI_HANDLE FirmwareVolumes::LoadFromFile(Program program, EFI_HANDLE volume, const EFI_GUID& name) {
  return images_.Load(std::move(program), volume,
                      MakePath({MakeNode(PathNode::FirmwareFile, Pack(name))}));
}

EFI_STATUS FirmwareVolumes::ProcessFirmwareVolume(const void* packed, size_t size,
                                                  EFI_HANDLE* handle) {
  const ByteView bytes(static_cast<const uint8_t*>(packed), size);
  auto files = ParseVolume(bytes);
  if (!files) return EFI_VOLUME_CORRUPTED;
  if (tamper) std::ranges::for_each(*files, tamper);
  *handle = Publish(std::move(*files), bytes);
  return EFI_SUCCESS;
}

EFI_STATUS FirmwareVolumes::Dispatch() {
  EFI_STATUS status = EFI_NOT_FOUND;
  while (dispatchedVolumes_ < volumes_.size()) {
    const Volume& volume = *volumes_[dispatchedVolumes_++];
    for (const FirmwareFile& file : volume.Files()) {
      if (file.type != EFI_FV_FILETYPE_DRIVER) continue;
      StartDriver(volume.Handle(), file);
      status = EFI_SUCCESS;
    }
  }
  return status;
}

EFI_HANDLE FirmwareVolumes::Publish(std::vector<FirmwareFile> files, ByteView packed) {
  Volume& volume =
      *volumes_.emplace_back(std::make_unique<Volume>(pool_, std::move(files), packed));
  volume.Install(handles_);
  return volume.Handle();
}

void FirmwareVolumes::StartDriver(EFI_HANDLE volume, const FirmwareFile& file) {
  const FirmwareSection* image = FindSection(file, EFI_SECTION_PE32, 0);
  const Program* program = image != nullptr ? images_.ProgramOf(image->data) : &linkedDriver;
  if (program == nullptr || !program->entry) return;
  images_.StartImage(LoadFromFile(*program, volume, file.name), nullptr, nullptr);
}

}  // namespace sim

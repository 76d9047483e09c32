#include "tests/sim/core/images.h"

#include "platform/uefi/file.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hii.h"
#include "tests/sim/device_paths.h"

namespace sim {
namespace {

std::string KeyOf(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

Bytes CopyPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return path != nullptr ? MakePath({ToBytes(NodesOf(path))}) : Bytes();
}

EFI_STATUS ReadFromVolume(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, ByteView path, Pool& pool,
                          Bytes& contents) {
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(path);
  if (nodes.empty() || nodes[0].Kind() != PathNode::FirmwareFile) return EFI_NOT_FOUND;
  const auto name = Unpack<EFI_GUID>(nodes[0].Data());
  void* section = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      volume.ReadSection(&volume, &name, EFI_SECTION_PE32, 0, &section, &size, &authentication);
  if (IsError(status)) return status;
  contents = ToBytes(section, size);
  return pool.FreePool(section);
}

EFI_STATUS ReadFromFileSystem(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL& fileSystem, ByteView path,
                              Bytes& contents) {
  EFI_FILE_PROTOCOL* file = nullptr;
  EFI_STATUS status = fileSystem.OpenVolume(&fileSystem, &file);
  if (IsError(status)) return status;
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(path);
  for (const DEVICE_PATH_NODE& node : nodes) {
    const Bytes name = Pack(node.Data(), u'\0');
    EFI_FILE_PROTOCOL* directory = file;
    status = node.Kind() != PathNode::FilePath
                 ? EFI_NOT_FOUND
                 : directory->Open(directory, &file, reinterpret_cast<const char16_t*>(name.data()),
                                   EFI_FILE_MODE_READ, 0);
    directory->Close(directory);
    if (IsError(status)) return status;
  }
  // A directory has no end position, so it is no image.
  uint64_t size = 0;
  status = IsError(file->SetPosition(file, kEndOfFilePosition)) ? EFI_NOT_FOUND
                                                                : file->GetPosition(file, &size);
  if (!IsError(status)) {
    contents.resize(size);
    file->SetPosition(file, 0);
    status = file->Read(file, &size, contents.data());
  }
  file->Close(file);
  return status;
}

EFI_STATUS ReadFromLoader(EFI_LOAD_FILE_PROTOCOL& loader, const EFI_DEVICE_PATH_PROTOCOL* path,
                          BOOLEAN bootPolicy, Bytes& contents) {
  size_t size = 0;
  const EFI_STATUS status = loader.LoadFile(&loader, path, bootPolicy, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  contents.resize(size);
  return loader.LoadFile(&loader, path, bootPolicy, &size, contents.data());
}

}  // namespace

Bytes Images::Register(Program program) {
  Bytes file = TextBytes("MZ program " + std::to_string(programs_.size()));
  RegisterAs(file, std::move(program));
  return file;
}

Bytes Images::RegisterApplication(std::string name, EFI_STATUS result) {
  return Register({.entry = [result](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return result; },
                   .name = std::move(name)});
}

void Images::RegisterAs(ByteView file, Program program) {
  programs_[KeyOf(file)] = std::move(program);
}

const Program* Images::ProgramOf(ByteView file) const {
  const auto found = programs_.find(KeyOf(file));
  return found != programs_.end() ? &found->second : nullptr;
}

void Images::PlaceAt(ByteView devicePath, Bytes file) {
  placedFiles_[KeyOf(NodesOf(AsDevicePath(devicePath)))] = std::move(file);
}

EFI_HANDLE Images::Load(Program program, EFI_HANDLE device, ByteView filePath) {
  EFI_HANDLE handle = NewToken();
  Image& image = images_[handle] = {std::move(program), ToBytes(filePath)};
  const bool isDriver = image.program.isDriver;
  image.protocol = {.Revision = 0x1000,
                    .SystemTable = &systemTable_,
                    .DeviceHandle = device,
                    .FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(image.filePath.data()),
                    .ImageCodeType = isDriver ? EfiBootServicesCode : EfiLoaderCode,
                    .ImageDataType = isDriver ? EfiBootServicesData : EfiLoaderData};
  handles_.Install(&image.protocol, handle);
  if (!image.program.hiiPackages.empty()) {
    handles_.Install(EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, image.program.hiiPackages.data(),
                     handle);
  }
  return handle;
}

std::vector<std::string> Images::LaunchedNames() const {
  std::vector<std::string> names;
  for (const Launch& launch : launches) names.push_back(launch.name);
  return names;
}

EFI_STATUS Images::LoadImage(BOOLEAN bootPolicy, EFI_HANDLE parent,
                             const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                             size_t sourceSize, EFI_HANDLE* image) {
  if (image == nullptr || !images_.contains(parent)) return EFI_INVALID_PARAMETER;
  Source found{.filePath = path};
  if (source != nullptr) {
    found.file = ToBytes(source, sourceSize);
    if (path != nullptr) FindDevice<EFI_DEVICE_PATH_PROTOCOL>(path, found);
  } else if (const EFI_STATUS status = Fetch(bootPolicy, path, found); IsError(status)) {
    return status;
  }
  const Program* program = ProgramOf(found.file);
  if (program == nullptr) return EFI_UNSUPPORTED;
  const EFI_STATUS check = program->signatureCheck;
  if (IsError(check) && check != EFI_SECURITY_VIOLATION) return check;
  *image = Load(*program, found.device, CopyPath(found.filePath));
  images_[*image].protocol.ParentHandle = parent;
  images_[*image].devicePath = CopyPath(path);
  images_[*image].refused = IsError(check);
  return check;
}

EFI_STATUS Images::StartImage(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData) {
  if (!images_.contains(image) || images_[image].started) return EFI_INVALID_PARAMETER;
  if (images_[image].refused) return EFI_SECURITY_VIOLATION;
  images_[image].started = true;
  const Image& loaded = images_[image];
  launches.push_back({loaded.program.name, loaded.devicePath,
                      ToBytes(loaded.protocol.LoadOptions, loaded.protocol.LoadOptionsSize)});
  const EFI_STATUS status = loaded.program.entry(image, &systemTable_);
  if (exitDataSize != nullptr) *exitDataSize = 0;
  if (exitData != nullptr) *exitData = nullptr;
  if (IsError(status) || !loaded.program.isDriver) {
    images_[image].started = false;
    UnloadImage(image);
  }
  return status;
}

EFI_STATUS Images::UnloadImage(EFI_HANDLE image) {
  if (!images_.contains(image)) return EFI_INVALID_PARAMETER;
  Image& loaded = images_[image];
  if (loaded.started) {
    const EFI_STATUS status =
        loaded.protocol.Unload != nullptr ? loaded.protocol.Unload(image) : EFI_UNSUPPORTED;
    if (IsError(status)) return status;
  }
  // What the image itself installed on its handle stays, as it would on real firmware.
  handles_.UninstallInterface(image, &EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid,
                              loaded.program.hiiPackages.data());
  handles_.UninstallInterface(image, &EFI_LOADED_IMAGE_PROTOCOL::kGuid, &loaded.protocol);
  images_.erase(image);
  return EFI_SUCCESS;
}

EFI_STATUS Images::SetWatchdogTimer(size_t seconds, uint64_t, size_t, const char16_t*) {
  watchdogSeconds = seconds;
  return EFI_SUCCESS;
}

template <typename Protocol>
Protocol* Images::FindDevice(const EFI_DEVICE_PATH_PROTOCOL* path, Source& source) {
  if (IsError(handles_.LocateDevicePath(&Protocol::kGuid, &path, &source.device))) return nullptr;
  source.filePath = path;
  return handles_.Get<Protocol>(source.device);
}

EFI_STATUS Images::Fetch(BOOLEAN bootPolicy, const EFI_DEVICE_PATH_PROTOCOL* path, Source& source) {
  if (path == nullptr) return EFI_NOT_FOUND;
  if (const auto placed = placedFiles_.find(KeyOf(NodesOf(path))); placed != placedFiles_.end()) {
    source.file = placed->second;
    return EFI_SUCCESS;
  }
  if (const auto* volume = FindDevice<EFI_FIRMWARE_VOLUME2_PROTOCOL>(path, source)) {
    return ReadFromVolume(*volume, CopyPath(source.filePath), pool_, source.file);
  }
  if (auto* fileSystem = FindDevice<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(path, source)) {
    return ReadFromFileSystem(*fileSystem, CopyPath(source.filePath), source.file);
  }
  if (auto* loader = FindDevice<EFI_LOAD_FILE_PROTOCOL>(path, source)) {
    return ReadFromLoader(*loader, source.filePath, bootPolicy, source.file);
  }
  return EFI_NOT_FOUND;
}

}  // namespace sim

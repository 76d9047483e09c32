// Firmware volumes and the dispatcher that starts their drivers.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/uefi/firmware_volume.h"
#include "tests/sim/core/images.h"

namespace sim {

struct FirmwareSection {
  EFI_SECTION_TYPE type;
  Bytes data;
};

// A raw file has no section headers: it is the data of its one section.
struct FirmwareFile {
  EFI_GUID name;
  EFI_FV_FILETYPE type = EFI_FV_FILETYPE_FREEFORM;
  std::vector<FirmwareSection> sections;
};

class FirmwareVolumes : Pinned {
 public:
  FirmwareVolumes(Handles& handles, Pool& pool, Images& images);
  ~FirmwareVolumes();

  // Publishes a volume of these files and returns its handle.
  EFI_HANDLE Add(std::vector<FirmwareFile> files);
  // Loads a program as if from the file `name` of the volume.
  EFI_HANDLE LoadFromFile(Program program, EFI_HANDLE volume, const EFI_GUID& name);

  // Sees each file of a packed volume as it is published, and may damage it.
  std::function<void(FirmwareFile&)> tamper;
  // What Dispatch starts for a driver file without an image: natively, the linked driver.
  Program linkedDriver;

  // Encapsulation sections are not opened.
  EFI_STATUS ProcessFirmwareVolume(const void* packed, size_t size, EFI_HANDLE* handle);
  EFI_STATUS Dispatch();

 private:
  class Volume;

  EFI_HANDLE Publish(std::vector<FirmwareFile> files, ByteView packed);
  void StartDriver(EFI_HANDLE volume, const FirmwareFile& file);

  Handles& handles_;
  Pool& pool_;
  Images& images_;
  std::vector<std::unique_ptr<Volume>> volumes_;
  size_t dispatchedVolumes_ = 0;
};

}  // namespace sim

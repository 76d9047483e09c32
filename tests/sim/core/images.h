// LoadImage and StartImage. Natively an image is a function, registered under the bytes of a file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/uefi/loaded_image.h"
#include "tests/sim/core/handles.h"

namespace sim {

struct Program {
  std::function<EFI_STATUS(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable)> entry;
  bool isDriver = false;  // stays loaded after a successful start
  Bytes hiiPackages;      // the package list of its HII resource, if it has one
  std::string name;
  // What the firmware's signature check answers. With EFI_SECURITY_VIOLATION the image is loaded
  // all the same, as real firmware does, but cannot start; with another error it is not loaded.
  EFI_STATUS signatureCheck = EFI_SUCCESS;
};

struct Launch {
  std::string name;
  Bytes devicePath;
  Bytes loadOptions;
};

class Images : Pinned {
 public:
  Images(Handles& handles, Pool& pool, EFI_SYSTEM_TABLE& systemTable)
      : handles_(handles), pool_(pool), systemTable_(systemTable) {}

  // Gives the contents of a file that loads as this program, to put on a drive or in a volume.
  Bytes Register(Program program);
  // The same for an application that only returns `result`.
  Bytes RegisterApplication(std::string name, EFI_STATUS result = EFI_SUCCESS);
  void RegisterAs(ByteView file, Program program);
  const Program* ProgramOf(ByteView file) const;
  // Lets exactly this device path load the file, without a device behind it.
  void PlaceAt(ByteView devicePath, Bytes file);

  // Loads without a file. `filePath` is relative to `device`.
  EFI_HANDLE Load(Program program, EFI_HANDLE device = nullptr, ByteView filePath = {});
  size_t LoadedCount() const { return images_.size(); }

  std::vector<Launch> launches;
  std::vector<std::string> LaunchedNames() const;
  size_t watchdogSeconds = 0;

  EFI_STATUS LoadImage(BOOLEAN bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                       const void* source, size_t sourceSize, EFI_HANDLE* image);
  EFI_STATUS StartImage(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData);
  EFI_STATUS UnloadImage(EFI_HANDLE image);
  EFI_STATUS SetWatchdogTimer(size_t seconds, uint64_t, size_t, const char16_t*);

 private:
  struct Image {
    Program program;
    Bytes filePath;
    Bytes devicePath;
    EFI_LOADED_IMAGE_PROTOCOL protocol;
    bool started = false;
    bool refused = false;
  };
  struct Source {
    Bytes file;
    EFI_HANDLE device = nullptr;
    const EFI_DEVICE_PATH_PROTOCOL* filePath = nullptr;
  };

  template <typename Protocol>
  Protocol* FindDevice(const EFI_DEVICE_PATH_PROTOCOL* path, Source& source);
  EFI_STATUS Fetch(BOOLEAN bootPolicy, const EFI_DEVICE_PATH_PROTOCOL* path, Source& source);

  Handles& handles_;
  Pool& pool_;
  EFI_SYSTEM_TABLE& systemTable_;
  std::map<std::string, Program> programs_;   // by their file
  std::map<std::string, Bytes> placedFiles_;  // by the nodes of their path
  std::map<EFI_HANDLE, Image> images_;
};

}  // namespace sim

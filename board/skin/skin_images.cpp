/*
 * Keeps one skin package in memory and hands out copies of its images by number. LoadPackage
 * checks the signature before it takes the file over, and the other calls succeed only for the
 * GUID that was loaded last.
 */
#include "board/skin/skin_images.h"

#include "platform/protocols/vendor_image.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/firmware_files.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr uint32_t kPackageSignature = 0x4E4B535A;  // "ZSKN"

struct INDEX_ROW {
  uint32_t number;
  uint32_t offset;
  uint32_t size;
};

EFI_GUID gPackageName;
Buffer gPackage;

// The name outlives a release, so the buffer is tested as well.
bool IsLoaded(const EFI_GUID* package) { return package && gPackage && *package == gPackageName; }

// After the signature come a row count and that many index rows. The count is the file's own word,
// so the loop also ends once a read runs past the data. An unknown number gives an empty view.
ByteView FindImage(uint32_t number) {
  ByteReader in(gPackage.View());
  in.Skip(sizeof(kPackageSignature));
  for (uint32_t left = in.U32(); left > 0 && in.Ok(); --left) {
    const auto row = in.Read<INDEX_ROW>();
    if (row.number != number) continue;
    in.Seek(row.offset);
    return in.Bytes(row.size);
  }
  return {};
}

EFI_STATUS LoadPackage(const EFI_GUID* package) {
  if (!package) return EFI_INVALID_PARAMETER;
  Buffer file = ReadFvRawSection(*package);
  if (ReadAt<uint32_t>(file.View(), 0) != kPackageSignature) return EFI_NOT_FOUND;
  // Replaced only now, so a failed load leaves the earlier package in use.
  gPackageName = *package;
  gPackage = std::move(file);
  return EFI_SUCCESS;
}

EFI_STATUS ReleasePackage(const EFI_GUID* package) {
  if (!IsLoaded(package)) return EFI_NOT_FOUND;
  gPackage = {};
  return EFI_SUCCESS;
}

EFI_STATUS GetImage(const EFI_GUID* package, uint32_t number, void** data, size_t* size) {
  if (!data || !size) return EFI_INVALID_PARAMETER;
  if (!IsLoaded(package)) return EFI_NOT_READY;
  // The view points into the package. The caller gets a copy of its own, which a later load or
  // release leaves intact.
  const ByteView image = FindImage(number);
  if (image.empty()) return EFI_NOT_FOUND;
  *data = Buffer::Copy(image).Release();
  *size = image.size();
  return *data ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Every frame is stored as an image of its own.
EFI_STATUS GetFrame(const EFI_GUID* package, uint32_t number, uint32_t, uint32_t, void** data,
                    size_t* size) {
  return GetImage(package, number, data, size);
}

VendorImageProtocol gProtocol{{}, LoadPackage, GetImage, ReleasePackage, GetFrame};

}  // namespace

EFI_STATUS StartSkinImages() { return InstallProtocol(&gProtocol); }

}  // namespace board

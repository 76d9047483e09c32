#include "board/boot/drive_model.h"

#include <array>

#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

// The model in ATA IDENTIFY data, and vendor and product in SCSI INQUIRY data.
constexpr size_t kIdentifyModelOffset = kIdentifyModelWord * sizeof(uint16_t);
constexpr size_t kIdentifyModelSize = kIdentifyModelWords * sizeof(uint16_t);
constexpr size_t kInquiryNameOffset = 8;
constexpr size_t kInquiryNameSize = 24;

std::string ReadModelField(EFI_DISK_INFO_PROTOCOL& info) {
  std::array<char, 512> data{};
  uint32_t size = data.size();
  if (!IsError(info.Identify(&info, data.data(), &size))) {
    std::string model(&data[kIdentifyModelOffset], kIdentifyModelSize);
    for (size_t i = 0; i < model.size(); i += 2) std::swap(model[i], model[i + 1]);
    return model;
  }
  size = data.size();
  if (IsError(info.Inquiry(&info, data.data(), &size))) return {};
  return {&data[kInquiryNameOffset], kInquiryNameSize};
}

}  // namespace

std::string GetDriveModel(ByteView devicePath) {
  EFI_HANDLE disk = LocatePathHandle(EFI_DISK_INFO_PROTOCOL::kGuid, devicePath);
  auto* info = disk ? HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk) : nullptr;

  // The fields are padded with blanks; keep one between words.
  std::string model;
  for (const char character : info ? ReadModelField(*info) : "") {
    if (character > ' ' && character <= '~') {
      model += character;
    } else if (!model.empty() && model.back() != ' ') {
      model += ' ';
    }
  }
  if (model.ends_with(' ')) model.pop_back();
  return model.empty() ? "Drive" : model;
}

}  // namespace board

#include "board/boot/drive_boot_options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/boot/drive_model.h"
#include "platform/runtime/ascii_print.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/file.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr std::u16string_view kDefaultLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";

// The optional data of the options made here. A loader reads it as an empty command line.
constexpr std::array<uint8_t, 6> kDriveOptionMark = {0, 0, 'Z', 'D', 'R', 'V'};

struct DRIVE {
  std::string description;
  Buffer path;
};

std::u16string Widen(std::string_view text) { return {text.begin(), text.end()}; }

std::u16string OptionName(uint16_t number) { return Widen(AsciiPrint("Boot%04X", number)); }

std::optional<uint16_t> OptionNumber(std::u16string_view name) {
  constexpr std::u16string_view kPrefix = u"Boot";
  if (name.size() != kPrefix.size() + 4 || !name.starts_with(kPrefix)) return std::nullopt;
  uint16_t number = 0;
  for (const char16_t character : name.substr(kPrefix.size())) {
    const size_t digit = std::u16string_view(u"0123456789ABCDEF").find(character);
    if (digit == std::u16string_view::npos) return std::nullopt;
    number = number * 16 + digit;
  }
  return number;
}

// Takes the number out of `BootOrder`, and with `append` puts it at the end.
EFI_STATUS EditBootOrder(uint16_t number, bool append) {
  const Buffer stored = ReadVariable(u"BootOrder", EFI_GLOBAL_VARIABLE);
  std::vector<uint16_t> order(stored.As<uint16_t>().begin(), stored.As<uint16_t>().end());
  std::erase(order, number);
  if (append) order.push_back(number);
  if (SameBytes(BytesOfRange(order), stored.View())) return EFI_SUCCESS;
  return WriteVariable(u"BootOrder", EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable,
                       BytesOfRange(order));
}

template <typename Predicate>
EFI_STATUS DeleteOptionsIf(Predicate unwanted) {
  for (const STORED_OPTION& option : ReadBootOptions()) {
    if (!unwanted(option)) continue;
    EFI_STATUS status = EditBootOrder(option.number, false);
    if (!IsError(status)) {
      status = DeleteVariable(OptionName(option.number).c_str(), EFI_GLOBAL_VARIABLE);
    }
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

std::optional<DRIVE> DescribeDrive(EFI_HANDLE fileSystem) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(fileSystem);
  const ByteView device = DevicePathOfHandle(fileSystem);
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(device);
  DRIVE drive{"UEFI: " + GetDriveModel(device), BuildFileDevicePath(fileSystem, kDefaultLoader)};
  if (!blocks || nodes.empty() || !drive.path) return std::nullopt;

  if (const DEVICE_PATH_NODE& last = nodes.back(); last.Kind() == PathNode::HardDrive) {
    drive.description += AsciiPrint(", Partition %u", ReadAt<uint32_t>(last.Data(), 0));
    // A fixed disk is known by its partition's signature, whichever port it is moved to.
    if (!blocks->Media->RemovableMedia) {
      drive.path = CloneDevicePath(drive.path.View().subspan(last.bytes.data() - device.data()));
    }
  }
  return drive;
}

}  // namespace

std::vector<STORED_OPTION> ReadBootOptions() {
  std::vector<STORED_OPTION> options;
  for (const std::u16string& name : ListVariableNames(EFI_GLOBAL_VARIABLE)) {
    const auto number = OptionNumber(name);
    if (!number) continue;
    const Buffer value = ReadVariable(name.c_str(), EFI_GLOBAL_VARIABLE);
    ByteReader in(value.View());
    in.U32();
    const size_t pathSize = in.U16();
    std::u16string description = in.Utf16Z();
    Buffer path = CloneDevicePath(in.Bytes(pathSize));
    options.push_back(
        {*number, std::move(description), std::move(path), SameBytes(in.Rest(), kDriveOptionMark)});
  }
  return options;
}

EFI_STATUS AddBootOptionUnlessPresent(std::string_view name, ByteView path, ByteView optionalData) {
  std::vector<uint16_t> taken;
  for (const STORED_OPTION& option : ReadBootOptions()) {
    if (SameBytes(option.path.View(), path)) return EFI_SUCCESS;
    taken.push_back(option.number);
  }
  uint16_t number = 0;
  while (std::count(taken.begin(), taken.end(), number) != 0) ++number;

  const auto pathSize = static_cast<uint16_t>(path.size());
  const std::u16string description = Widen(name) + u'\0';
  Buffer value;
  for (const ByteView field : {BytesOf(LOAD_OPTION_ACTIVE), BytesOf(pathSize),
                               BytesOfRange(description), path, optionalData}) {
    if (!value.Append(field)) return EFI_OUT_OF_RESOURCES;
  }
  const EFI_STATUS status = WriteVariable(OptionName(number).c_str(), EFI_GLOBAL_VARIABLE,
                                          kStoredRuntimeVariable, value.View());
  return IsError(status) ? status : EditBootOrder(number, true);
}

EFI_STATUS RemoveHostBootOptions() {
  return DeleteOptionsIf([](const STORED_OPTION& option) {
    const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(option.path.View());
    return !nodes.empty() && nodes.back().Kind() == PathNode::FirmwareFile;
  });
}

EFI_STATUS UpdateDriveBootOptions() {
  // Without the volumes, every option made for a drive would look like one for a drive that has
  // gone.
  const HANDLE_SEARCH volumes = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  if (volumes.Failed()) return volumes.status;
  std::vector<DRIVE> drives;
  for (EFI_HANDLE handle : volumes) {
    if (auto drive = DescribeDrive(handle)) drives.push_back(std::move(*drive));
  }
  EFI_STATUS status = DeleteOptionsIf([&drives](const STORED_OPTION& option) {
    return option.madeForDrive && std::none_of(drives.begin(), drives.end(), [&](const DRIVE& d) {
             return SameBytes(d.path.View(), option.path.View());
           });
  });
  for (const DRIVE& drive : drives) {
    if (IsError(status)) break;
    status = AddBootOptionUnlessPresent(drive.description, drive.path.View(), kDriveOptionMark);
  }
  return status;
}

}  // namespace board

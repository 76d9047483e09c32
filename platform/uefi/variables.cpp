#include "platform/uefi/variables.h"

Buffer ReadVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes) {
  Buffer value;
  GetVariableGrow(name, vendor, attributes, value);
  return value;
}

EFI_STATUS GetVariableGrow(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes,
                           Buffer& value) {
  // One byte may complete the last character, and two make the terminator.
  constexpr size_t kTerminatorRoom = 3;
  value = {};
  size_t size = 0;
  EFI_STATUS status = gRT->GetVariable(name, &vendor, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  Buffer read = Buffer::Allocate(size + kTerminatorRoom);
  if (!read) return EFI_OUT_OF_RESOURCES;
  status = gRT->GetVariable(name, &vendor, attributes, &size, read.data());
  if (IsError(status)) return status;
  read.Truncate(size);
  value = std::move(read);
  return status;
}

std::vector<std::u16string> ListVariableNames(const EFI_GUID& vendor) {
  constexpr size_t kUsualNameSize = 128;
  std::vector<std::u16string> names;
  Buffer name = Buffer::Allocate(kUsualNameSize);
  EFI_GUID guid{};
  while (name) {
    size_t size = name.size();
    char16_t* text = name.As<char16_t>().data();
    const EFI_STATUS status = gRT->GetNextVariableName(&size, text, &guid);
    if (status == EFI_BUFFER_TOO_SMALL && size > name.size() && name.Resize(size)) continue;
    if (IsError(status)) break;
    if (guid == vendor) names.emplace_back(text);
  }
  return names;
}

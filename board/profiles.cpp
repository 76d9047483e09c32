#include "board/profiles.h"

#include <algorithm>
#include <vector>

#include "board/forms/setup_forms.h"
#include "platform/protocols/board_identity.h"
#include "platform/protocols/setup_extension.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr struct {
  const char16_t* name;
  EFI_GUID guid;
} kVariables[] = {
    {kSetupVariableName, UVO_SETUP_VARIABLE_GUID},
    {VARSTORE_OCMR_SETTINGS_NAME, OCMR_SETTINGS_VARSTORE_GUID},
    {u"VixFan", UVO_SETUP_VARIABLE_GUID},
};

// Followed by the values of kVariables, back to back. Passwords are not among them.
struct PROFILE_HEADER {
  uint32_t crc;  // of all that follows it
  uint32_t valuesSize;
  std::array<char, 16> board;
  // Of each value, in the order of kVariables. A firmware whose variables have other sizes lays
  // its values out otherwise, even where their total is the same.
  std::array<uint32_t, std::size(kVariables)> sizes;
};
static_assert(offsetof(PROFILE_HEADER, valuesSize) == 4);
static_assert(offsetof(PROFILE_HEADER, board) == 8);
static_assert(offsetof(PROFILE_HEADER, sizes) == 24);
static_assert(sizeof(PROFILE_HEADER) == 36);

std::vector<ByteSpan> FindEditedValues() {
  std::vector<ByteSpan> values;
  for (const auto& [name, guid] : kVariables) {
    void* bytes = nullptr;
    size_t size = 0;
    LocateProtocol<SetupExtensionProtocol>()->FindSetupVariable(name, &guid, &bytes, &size);
    values.emplace_back(static_cast<uint8_t*>(bytes), size);
  }
  return values;
}

PROFILE_HEADER MakeHeader() {
  PROFILE_HEADER header{};
  std::ranges::copy(kBoardName, header.board.begin());
  const std::vector<ByteSpan> values = FindEditedValues();
  for (size_t index = 0; index < values.size(); ++index) {
    header.sizes[index] = values[index].size();
    header.valuesSize += values[index].size();
  }
  return header;
}

uint32_t CalculateCrc(ByteView profile) {
  const ByteView covered = profile.subspan(sizeof(PROFILE_HEADER::crc));
  uint32_t crc = 0;
  gBS->CalculateCrc32(covered.data(), covered.size(), &crc);
  return crc;
}

ProfileResult Save(size_t& size, void*& buffer) {
  Buffer profile = Buffer::Copy(BytesOf(MakeHeader()));
  for (const ByteSpan value : FindEditedValues()) {
    if (!profile || !profile.Append(value)) return ProfileResult::Failed;
  }
  WriteAt(profile.Span(), offsetof(PROFILE_HEADER, crc), CalculateCrc(profile.View()));
  size = profile.size();
  buffer = profile.Release();
  return ProfileResult::Done;
}

ProfileResult Load(ByteView profile) {
  ByteReader in(profile);
  const auto header = in.Read<PROFILE_HEADER>();
  if (!in.Ok() || header.crc != CalculateCrc(profile)) return ProfileResult::Damaged;
  const PROFILE_HEADER own = MakeHeader();
  if (header.board != own.board) return ProfileResult::OtherPlatform;
  // Laid over these variables, the values of another layout would land shifted. A file that
  // records no sizes has values where they would stand: its layout is unknown, and it is refused.
  if (header.sizes != own.sizes) return ProfileResult::OtherControlVersion;
  if (header.valuesSize != own.valuesSize || in.Remaining() != own.valuesSize)
    return ProfileResult::Damaged;
  for (const ByteSpan value : FindEditedValues()) CopyBytes(value, in.Bytes(value.size()));
  return ProfileResult::Done;
}

ProfileResult ExchangeProfile(ProfileOperation operation, size_t* size, void** buffer) {
  if (operation == ProfileOperation::Save) return Save(*size, *buffer);
  return Load({static_cast<const uint8_t*>(*buffer), *size});
}

}  // namespace

EFI_STATUS StartUserProfiles() {
  OnFormQuestion(FormQuestion::UserProfile, [](FormQuestion, EFI_BROWSER_ACTION action,
                                               EFI_IFR_TYPE_VALUE*) {
    const auto* setup = LocateProtocol<SetupExtensionProtocol>();
    return setup && action == EFI_BROWSER_ACTION_CHANGED ? setup->LaunchUserProfile(ExchangeProfile)
                                                         : EFI_UNSUPPORTED;
  });
  return EFI_SUCCESS;
}

}  // namespace board

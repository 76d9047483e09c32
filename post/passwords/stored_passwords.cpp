#include "post/passwords/stored_passwords.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/hooks/hooks.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_store.h"
#include "platform/runtime/byte_reader.h"
#include "platform/runtime/sha256.h"

namespace {

// Makes each guess cost something. Stored passwords depend on this number.
constexpr int kDigestRounds = 10'000;

bool IsZero(ByteView bytes) {
  return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

// The text, cut or padded with zeros to `byteCount` bytes.
Buffer CopyToPasswordField(std::u16string_view text, size_t byteCount) {
  Buffer field = Buffer::Allocate(byteCount);
  CopyBytes(field.Span(), BytesOfRange(text));
  return field;
}

void ToUpperCaseInPlace(std::span<char16_t> text) {
  for (char16_t& c : text) c = ToUpperCase(c);
}

}  // namespace

std::optional<SETUP_STATE> ReadSetupStateVariable() {
  Buffer value = GetVariableCacheCopy(kPasswordVariable);
  if (value.size() != sizeof(SETUP_STATE)) value = GetSetupVariable(kPasswordVariable);
  if (value.size() != sizeof(SETUP_STATE)) return std::nullopt;
  return ReadAt<SETUP_STATE>(value.View(), 0);
}

uint32_t GetPasswordInstalledState() {
  const auto state = ReadSetupStateVariable();
  if (!state) return 0;
  return (IsZero(state->userPassword) ? 0 : kUserPasswordInstalled) |
         (IsZero(state->adminPassword) ? 0 : kAdminPasswordInstalled);
}

void EncodePasswordInPlace(char16_t* buffer, size_t byteCount) {
  const std::span<char16_t> field(buffer, byteCount / sizeof(char16_t));
  const std::span<char16_t> text(field.begin(), std::ranges::find(field, u'\0'));
  if (text.empty()) {
    std::ranges::fill(field, u'\0');
    return;
  }
  ToUpperCaseInPlace(text);
  SHA256_DIGEST digest = Sha256(BytesOfRange(text));
  for (int round = 1; round < kDigestRounds; ++round) digest = Sha256(digest);

  // A field longer than the digest goes on with the next round's. No character is 0, so the
  // result counts as set, and survives being copied as a string.
  constexpr size_t kCharactersPerDigest = sizeof(digest) / sizeof(char16_t);
  for (size_t i = 0; i < field.size(); ++i) {
    const size_t at = i % kCharactersPerDigest;
    if (at == 0 && i != 0) digest = Sha256(digest);
    field[i] = std::max<char16_t>(ReadAt<char16_t>(digest, at * sizeof(char16_t)), 1);
  }
}

Buffer EncodePassword(std::u16string_view password, size_t byteCount) {
  Buffer field = CopyToPasswordField(password, byteCount);
  if (field && !password.empty()) {
    RunHookWithArgs(HookEncodePassword, EncodePasswordInPlace, field.As<char16_t>().data(),
                    field.size());
  }
  return field;
}

bool MatchesStoredPassword(std::u16string_view typed, ByteView field) {
  if (field.empty()) return false;
  Buffer plain = CopyToPasswordField(typed, field.size());
  ToUpperCaseInPlace(plain.As<char16_t>());
  const bool plainMatches = SameBytes(plain.View(), field);
  plain.Wipe();
  return plainMatches || SameBytes(EncodePassword(typed, field.size()).View(), field);
}

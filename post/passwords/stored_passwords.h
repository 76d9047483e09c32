// The setup passwords as they are kept in `UVOWKESetup`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/protocols/setup_state.h"
#include "platform/runtime/buffer.h"

// Bits of `GetPasswordInstalledState`.
inline constexpr uint32_t kUserPasswordInstalled = 1;
inline constexpr uint32_t kAdminPasswordInstalled = 2;

// The value being edited, else the stored one. Nothing unless it has the right size.
std::optional<SETUP_STATE> ReadSetupStateVariable();

uint32_t GetPasswordInstalledState();

// Default of the password encoding hook. Replaces the text in `byteCount` bytes by a one-way
// digest of its upper-case form, whose first character is never 0. The empty text gives zeros.
void EncodePasswordInPlace(char16_t* buffer, size_t byteCount);

// The `byteCount` bytes to store for `password`: what the encoding hook makes of it, or zeros for
// the empty text, which clears a password. Empty when out of memory.
Buffer EncodePassword(std::u16string_view password, size_t byteCount);

// Whether `typed` opens a stored field, which holds its encoded form or its upper-case text.
bool MatchesStoredPassword(std::u16string_view typed, ByteView field);

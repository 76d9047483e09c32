// `UVOWKESetup`: the two setup passwords and the choice of POST screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kSetupStateVariableGuid = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid;
inline constexpr char16_t kSetupStateVariable[] = u"UVOWKESetup";

inline constexpr size_t kMaxPasswordLength = 20;

// All zero when the password is not set.
using PasswordField = std::array<uint8_t, kMaxPasswordLength * sizeof(char16_t)>;

enum class PostDisplay : uint8_t {
  Text = 0,
  Logo = 1,        // at its own size
  NativeLogo = 2,  // scaled to the display's native mode, and handed on to the operating system
};

struct SETUP_STATE {
  PasswordField userPassword;
  PasswordField adminPassword;
  PostDisplay postDisplay;
};
static_assert(offsetof(SETUP_STATE, postDisplay) == 80 && sizeof(SETUP_STATE) == 81);

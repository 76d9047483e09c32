// The password checks at power-on and at the entry to setup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/uefi/types.h"
#include "resources/string_ids.h"

// Asks for a password when a user password is set. True when one was asked for and accepted.
// Three wrong ones halt the machine.
bool CheckPostPassword();

// Hook: `CheckPostPassword`, unless the board's password state waives it.
bool CheckUserPasswordOnPost();

// Runs every power-on password check. True when any of them took a password.
bool RunPasswordCheckHook();

// Finds the board's password state, for `CheckUserPasswordOnPost`.
void LocatePasswordState();

// Hook: the same check at the entry to setup, when an administrator password is set.
void CheckSetupPassword();

// The pieces of the prompt, which the drive passwords use too.

struct TEXT_POSITION {
  size_t column = 0;
  size_t row = 0;
};

// Draws a box for a field of `width` cells and returns where the field starts.
TEXT_POSITION DrawPasswordBox(StringId title, size_t width);

// Reads up to `buffer.size() - 1` characters and fills the rest with zeros. EFI_ABORTED for Esc.
EFI_STATUS ReadPassword(std::span<char16_t> buffer, TEXT_POSITION at);

void ShowPasswordMessage(size_t width, StringId message, TEXT_POSITION at, bool waitForEnter);

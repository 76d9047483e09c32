// The contents of a Secure Boot key variable, which the operating system can write.
#pragma once

#include <optional>

#include "platform/protocols/secure_boot_keys.h"
#include "platform/runtime/buffer.h"

// The number of signatures; nothing when the lists are malformed.
std::optional<size_t> CheckSignatureList(ByteView lists);

// What checked lists are, compared with the key's default store; the board's hash service makes
// the digests of their certificates.
KeyState ClassifyKey(ByteView lists, ByteView defaults);

// The state of every key; nothing when one of them is malformed.
std::optional<KEY_STATES> ReadKeyStates();

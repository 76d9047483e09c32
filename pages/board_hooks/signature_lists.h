// The contents of a Secure Boot key variable, which the operating system can write.
#pragma once

#include <optional>

#include "platform/runtime/buffer.h"

// The number of signatures; nothing when the lists are malformed.
std::optional<size_t> CheckSignatureList(ByteView lists);

enum class KeyState : uint8_t { Absent, Present, Default, DefaultAndMore, TestKey };

// What checked lists are, compared with the key's default store.
KeyState ClassifyKey(ByteView lists, ByteView defaults);

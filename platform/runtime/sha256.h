// SHA-256, as FIPS 180-4 defines it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

using SHA256_DIGEST = std::array<uint8_t, 32>;

// Leaves no copy of the message behind.
SHA256_DIGEST Sha256(std::span<const uint8_t> message);

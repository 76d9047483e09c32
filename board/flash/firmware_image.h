// The board's firmware image, as tools/pack_capsule.py makes it: one sector that says what the
// image is, then firmware volumes, of which the last holds the flash driver.
#pragma once

#include <optional>

#include "platform/runtime/buffer.h"
#include "platform/runtime/sha256.h"

namespace board {

// The texts are ASCII and terminated.
struct FIRMWARE_IDENTITY {
  char model[32];
  char majorVersion[4];
  char minorVersion[4];
  char buildDate[12];
};

struct FIRMWARE_IMAGE_HEADER {
  char signature[8];
  uint32_t imageSize;  // whole sectors, this one included
  FIRMWARE_IDENTITY identity;
  SHA256_DIGEST contentsDigest;  // of the sectors after this one
  SHA256_DIGEST headerDigest;    // of the fields above
};
static_assert(offsetof(FIRMWARE_IMAGE_HEADER, contentsDigest) == 64);
static_assert(sizeof(FIRMWARE_IMAGE_HEADER) == 128);

struct FIRMWARE_IMAGE {
  FIRMWARE_IDENTITY identity;
  ByteView bytes;
};

// The image of an update file, bare or behind a firmware capsule header, if it lies wholly inside
// the file and its digests are right.
std::optional<FIRMWARE_IMAGE> ParseFirmwareImage(ByteView file);

}  // namespace board

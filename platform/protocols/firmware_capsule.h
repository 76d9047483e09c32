// The firmware capsule header of an update file, as setup and every flash driver read it.
//
// An update file is a firmware image, bare or behind a FIRMWARE_CAPSULE_HEADER. The header counts
// only when its CapsuleImageSize is the file's very size; a file that claims more or less than it
// holds is taken as bare. FlashProtocol is given no size, so setup hands a flash driver the file
// behind a header that counts, and the driver reads no further than that header says.
#pragma once

#include "platform/protocols/flash.h"
#include "platform/runtime/buffer.h"

// Whether the file starts with a firmware capsule header that counts.
bool HasCapsuleHeader(ByteView file);

// The firmware image of an update file. Empty when a header that counts points outside the file.
ByteView SkipCapsuleHeader(ByteView file);

// What setup gives to Validate and Write: the file itself when it has a header that counts, else a
// copy behind one. Empty when there is no room for the copy.
class CFlashHandover {
 public:
  explicit CFlashHandover(ByteView file);

  const void* data() const { return bytes_.data(); }
  bool empty() const { return bytes_.empty(); }
  ByteView View() const { return bytes_; }

 private:
  Buffer framed_;
  ByteView bytes_;
};

// What a flash driver was given at `image`: as many bytes as the header in front says. Empty when
// no firmware capsule header is there.
ByteView ReadHandedOverFile(const void* image);

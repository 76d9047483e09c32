// The connection to the update server, and what has been fetched from it.
#pragma once

#include "net/http/tcp4_pack.h"
#include "net/http/update_index.h"
#include "platform/runtime/buffer.h"

struct HTTP_CONTEXT {
  EFI_HANDLE ImageHandle = nullptr;
  TCP4_PACK Tcp4Pack;

  std::vector<IDX_RECORD> IdexDataptr;
  Buffer zip;  // the body of the last download
  Buffer Rom;  // the image unpacked from it
  std::u16string outFileName;
};

// Fetches one file through the board's HTTPS client.
#pragma once

#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// From `host`, which is at gNetResolvedAddress. A body holds 16 MB at most, and is also delivered
// with a refusal: EFI_NOT_FOUND for 404, and EFI_INVALID_PARAMETER for all but 200 and 202.
EFI_STATUS HttpsGet(std::string_view host, std::string_view path, bool acceptEncoding,
                    Buffer& body);

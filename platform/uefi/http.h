// HTTP messages.
#pragma once

#include "platform/uefi/types.h"

enum EFI_HTTP_METHOD : uint32_t { HttpMethodGet };

// Positions in the standard's list, not the numbers on the wire.
enum EFI_HTTP_STATUS_CODE : uint32_t {
  HTTP_STATUS_UNSUPPORTED_STATUS = 0,
  HTTP_STATUS_200_OK = 3,
  HTTP_STATUS_202_ACCEPTED = 5,
  HTTP_STATUS_404_NOT_FOUND = 21,
};

struct EFI_HTTP_REQUEST_DATA {
  EFI_HTTP_METHOD Method;
  const char16_t* Url;
};

struct EFI_HTTP_RESPONSE_DATA {
  EFI_HTTP_STATUS_CODE StatusCode;
};

struct EFI_HTTP_HEADER {
  const char* FieldName;
  const char* FieldValue;
};

struct EFI_HTTP_MESSAGE {
  union {
    EFI_HTTP_REQUEST_DATA* Request;
    EFI_HTTP_RESPONSE_DATA* Response;
  } Data;
  size_t HeaderCount;
  EFI_HTTP_HEADER* Headers;
  size_t BodyLength;
  void* Body;
};
static_assert(sizeof(EFI_HTTP_MESSAGE) == 40);

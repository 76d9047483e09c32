// What the board supplies for the internet update: a transfer, its addresses and its progress.
#pragma once

#include "platform/uefi/http.h"

// A request header for the client alone: the server's address in dotted form.
inline constexpr char kHostIpHeader[] = "HostIP";

struct HTTPS_CLIENT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0DB48A36-4E54-EA9C-9B09-1EA5BE3A660B"_guid;

  // One whole exchange with a server that has proved its name. The response comes with the caller's
  // body buffer and its size, and returns with the status, the body's length and the headers, which
  // are one pool block for the caller to free.
  EFI_STATUS (*SendReceive)(HTTPS_CLIENT_PROTOCOL* self, const EFI_HTTP_MESSAGE* request,
                            EFI_HTTP_MESSAGE* response);
};

// Sets the addresses that the HTTPS client uses.
struct IP_CONFIG_PROTOCOL {
  static constexpr EFI_GUID kGuid = "9E88D0A4-C5AF-49B6-84D2-6F0B3822278C"_guid;
  static constexpr size_t kFixedAddresses = 1;
  static constexpr size_t kAnyPort = SIZE_MAX;
  using RESULT = std::array<uint8_t, 32>;

  // `port` counts the network devices from 0. The addresses are in dotted form.
  EFI_STATUS (*Configure)(size_t mode, size_t* port, const char16_t* station,
                          const char16_t* subnetMask, const char16_t* gateway, BOOLEAN permanent,
                          RESULT* result);
};

// The body of the running transfer, in bytes. Total is 0 while it is unknown.
struct DOWNLOAD_PROGRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4E9C54B9-7416-48A0-BA42-2AD5E4C97D50"_guid;

  void* Reserved;
  volatile uint64_t Total;
  volatile uint64_t Received;
};
static_assert(offsetof(DOWNLOAD_PROGRESS_PROTOCOL, Received) == 16);

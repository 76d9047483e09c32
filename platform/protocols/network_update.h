// The five protocols of the internet update. Whoever installs them fills in their data words.
//
// In order of use: a link (cable, PPPoE, or typed addresses), DNS, HTTP for the index, download.
// A member that makes a context hands it to the caller, also when it fails; see net/protocols.h.
#pragma once

#include "platform/uefi/ip4.h"

struct DNS_CONTEXT;
struct HTTP_CONTEXT;
struct PPPOE_CONTEXT;

constexpr EFI_GUID ZELT_NET_CABLE_PROTOCOL_GUID = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;
constexpr EFI_GUID ZELT_NET_PPPOE_PROTOCOL_GUID = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;
constexpr EFI_GUID ZELT_NET_DNS_PROTOCOL_GUID = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;
constexpr EFI_GUID ZELT_NET_HTTP_PROTOCOL_GUID = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;
constexpr EFI_GUID ZELT_NET_DOWNLOAD_PROTOCOL_GUID = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;

// One whose gateway is 0.0.0.0 is passed over.
using ROUTE_ENTRY = EFI_IP4_ROUTE_TABLE;

struct ROUTE_TABLE {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteCount;
  ROUTE_ENTRY* Routes;
};
static_assert(offsetof(ROUTE_TABLE, Routes) == 16);

// The caller zeroes it and fills in the login; the stack keeps its own state in the rest.
struct PPPOE_CONFIG_DATA {
  static constexpr size_t kMaxLoginLength = 40;

  uint8_t* ServiceName;
  uint32_t ServiceNameLength;
  uint8_t* ACName;
  uint32_t ACNameLength;
  uint8_t* ACCookie;
  uint32_t ACCookieLength;
  uint32_t SendCount;
  uint16_t CurrentProtocol;
  uint16_t LcpRequestLength;
  uint16_t MRU;
  BOOLEAN AccmWanted;
  BOOLEAN MruWanted;
  uint8_t LoginNameLength;
  uint8_t LoginPasswordLength;
  char Login_Name[kMaxLoginLength + 1];
  char Login_Password[kMaxLoginLength + 1];
  EFI_IPv4_ADDRESS IpAddress;
  EFI_IPv4_ADDRESS PrimaryDns;
  EFI_IPv4_ADDRESS SecondaryDns;
};
static_assert(offsetof(PPPOE_CONFIG_DATA, Login_Name) == 58);

// Lists the network devices that a protocol can use, in pool that the caller frees.
template <typename Self>
using NET_DEVICE_LISTER = EFI_STATUS (*)(Self*, size_t* count, EFI_HANDLE** handles);

struct NET_CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = ZELT_NET_CABLE_PROTOCOL_GUID;
  using Self = NET_CABLE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  NET_DEVICE_LISTER<Self> DeviceHandle;
  // Asks DHCP, for about ten seconds. The result's routes are pool that the caller frees.
  EFI_STATUS (*Start)(Self*, EFI_HANDLE controller, ROUTE_TABLE* result);
  EFI_STATUS (*Stop)(Self*);
};

struct NET_PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = ZELT_NET_PPPOE_PROTOCOL_GUID;
  using Self = NET_PPPOE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  NET_DEVICE_LISTER<Self> DeviceHandle;
  // `config` must outlive the context, and serves one context at a time.
  EFI_STATUS (*PPPOEInit)(Self*, EFI_HANDLE controller, PPPOE_CONTEXT**, PPPOE_CONFIG_DATA* config);
  // EFI_UNSUPPORTED when no concentrator grants a session.
  EFI_STATUS (*Discovery)(Self*, PPPOE_CONTEXT*);
  // EFI_INVALID_PARAMETER when the login is refused, EFI_UNSUPPORTED when the link fails.
  EFI_STATUS (*Session)(Self*, PPPOE_CONTEXT*, EFI_IPv4_ADDRESS* address, EFI_IPv4_ADDRESS* dns);
  EFI_STATUS (*PPPOE_Stop)(Self*, PPPOE_CONTEXT*);
};

// The result of a lookup whose answer held no address for us. It is no error status.
constexpr EFI_STATUS kDnsAnswerRefused = 1;

struct NET_DNS_PROTOCOL {
  static constexpr EFI_GUID kGuid = ZELT_NET_DNS_PROTOCOL_GUID;
  using Self = NET_DNS_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  NET_DEVICE_LISTER<Self> DNSDeviceHandle;
  // Takes gNetStationAddress and gNetDnsServerAddress.
  EFI_STATUS (*DNSInit)(Self*, DNS_CONTEXT**, EFI_IPv4_ADDRESS subnetMask);
  EFI_STATUS (*DNSConnect)(Self*, EFI_HANDLE device, const ROUTE_TABLE* routesOrNull, DNS_CONTEXT*);
  // Only EFI_SUCCESS has set gNetResolvedAddress. EFI_TIMEOUT after ten seconds of silence.
  EFI_STATUS (*GetIPbyName)(Self*, DNS_CONTEXT*, const char* hostName);
  // The same for the first update host.
  EFI_STATUS (*DNS_GetIdxIPbyName)(Self*, DNS_CONTEXT*);
};

struct NET_HTTP_PROTOCOL {
  static constexpr EFI_GUID kGuid = ZELT_NET_HTTP_PROTOCOL_GUID;
  using Self = NET_HTTP_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  HTTP_CONTEXT* Context;
  NET_DEVICE_LISTER<Self> DeviceHandle;
  // Succeeds for any text, but a null one; a text that is no address leaves `address` alone.
  EFI_STATUS (*StrToIPv4Address)(const char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS (*HTTPInit)(Self*, HTTP_CONTEXT**, EFI_IPv4_ADDRESS address, EFI_IPv4_ADDRESS mask);
  // Proves that gNetResolvedAddress can be reached.
  EFI_STATUS (*HTTPConnect)(Self*, EFI_HANDLE device, const ROUTE_TABLE* routesOrNull,
                            HTTP_CONTEXT*);
  // On success record 0 of the context's index is the newest image.
  EFI_STATUS (*HTTPGetIdx)(Self*, HTTP_CONTEXT*, const char* host, const char* path);
  void* Reserved;
  EFI_STATUS (*HTTPDisconnect)(Self*, HTTP_CONTEXT*);
};
static_assert(sizeof(NET_HTTP_PROTOCOL) == 80);

struct NET_DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = ZELT_NET_DOWNLOAD_PROTOCOL_GUID;
  using Self = NET_DOWNLOAD_PROTOCOL;

  HTTP_CONTEXT* Context;
  // With `unzip`, `rom` receives the image, which the context owns until the next download.
  EFI_STATUS (*Download_File)(Self*, const char* host, const char* path, BOOLEAN unzip,
                              BOOLEAN copyToUsb, uint8_t** rom, size_t* romSize);
  // For a timer to call. Leaves the counts alone when the board does not report any.
  EFI_STATUS (*DownloadFileProgress)(Self*, uint64_t* total, uint64_t* received);
};

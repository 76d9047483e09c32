// The firmware's TLS engine. It turns records into records; the caller carries them.
#pragma once

#include "platform/uefi/network.h"

enum EFI_TLS_SESSION_DATA_TYPE : uint32_t {
  EfiTlsVersion = 0,
  EfiTlsConnectionEnd = 1,
  EfiTlsVerifyMethod = 5,
  EfiTlsSessionState = 7,
  EfiTlsVerifyHost = 11,
};

enum EFI_TLS_SESSION_STATE : uint32_t {
  EfiTlsSessionNotStarted,
  EfiTlsSessionHandShaking,
  EfiTlsSessionDataTransferring,
  EfiTlsSessionClosing,
  EfiTlsSessionFlushed,
  EfiTlsSessionError,
};

enum EFI_TLS_CONNECTION_END : uint32_t { EfiTlsClient };
enum EFI_TLS_CRYPT_MODE : uint32_t { EfiTlsEncrypt, EfiTlsDecrypt };
enum EFI_TLS_CONFIG_DATA_TYPE : uint32_t { EfiTlsConfigDataTypeCACertificate = 2 };

constexpr uint32_t EFI_TLS_VERIFY_PEER = 1;

struct EFI_TLS_VERSION {
  uint8_t Major;
  uint8_t Minor;
};

// The engine insists on this size, without padding.
struct [[gnu::packed]] EFI_TLS_VERIFY_HOST {
  uint32_t Flags;
  const char* HostName;
};

struct EFI_TLS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "00CA959F-6CFA-4DB1-95BC-E46C47514390"_guid;
  static constexpr EFI_GUID kServiceGuid = "952CB795-FF36-48CF-A249-4DF486D6AB8D"_guid;
  using Self = EFI_TLS_PROTOCOL;

  EFI_STATUS (*SetSessionData)(Self*, EFI_TLS_SESSION_DATA_TYPE, const void* data, size_t size);
  EFI_STATUS (*GetSessionData)(Self*, EFI_TLS_SESSION_DATA_TYPE, void* data, size_t* size);
  // The answer to the peer's records; without any, the records that begin or end a session.
  EFI_STATUS (*BuildResponsePacket)(Self*, const uint8_t* request, size_t requestSize,
                                    uint8_t* response, size_t* responseSize);
  // Both sides are whole records with their headers. The result may be a new table, and its
  // buffers are new; all of that is pool for the caller to free.
  EFI_STATUS (*ProcessPacket)(Self*, EFI_FRAGMENT_DATA** table, uint32_t* count,
                              EFI_TLS_CRYPT_MODE);
};

// On the same handle as the instance that it configures.
struct EFI_TLS_CONFIGURATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "1682FE44-BD7A-4407-B7C7-DCA37CA3922D"_guid;

  EFI_STATUS (*SetData)(EFI_TLS_CONFIGURATION_PROTOCOL* self, EFI_TLS_CONFIG_DATA_TYPE,
                        const void* data, size_t size);
};

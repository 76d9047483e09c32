// The signature lists that the Secure Boot key variables consist of.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID EFI_IMAGE_SECURITY_DATABASE_GUID =
    "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
inline constexpr EFI_GUID EFI_HASH_ALGORITHM_SHA256_GUID =
    "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;

inline constexpr EFI_GUID EFI_CERT_SHA256_GUID = "C1C41626-504C-4092-ACA9-41F936934328"_guid;
inline constexpr EFI_GUID EFI_CERT_RSA2048_GUID = "3C5766E8-269C-4E34-AA14-ED776E85B3B6"_guid;
inline constexpr EFI_GUID EFI_CERT_RSA2048_SHA256_GUID =
    "E2B36190-879B-4A3D-AD8D-F2E7BBA32784"_guid;
inline constexpr EFI_GUID EFI_CERT_RSA2048_SHA1_GUID = "67F8444F-8743-48F1-A328-1EAAB8736080"_guid;
inline constexpr EFI_GUID EFI_CERT_X509_GUID = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"_guid;
inline constexpr EFI_GUID EFI_CERT_X509_SHA256_GUID = "3BD2A492-96C0-4079-B420-FCF98EF103ED"_guid;
inline constexpr EFI_GUID EFI_CERT_X509_SHA384_GUID = "7076876E-80C2-4EE6-AAD2-28B349A6865B"_guid;
inline constexpr EFI_GUID EFI_CERT_X509_SHA512_GUID = "446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"_guid;
inline constexpr EFI_GUID EFI_CERT_EXTERNAL_MANAGEMENT_GUID =
    "452E8CED-DFFF-4B8C-AE01-5118862E682C"_guid;

// Followed by the signatures, each of which begins with its owner's GUID.
struct EFI_SIGNATURE_LIST {
  EFI_GUID SignatureType;
  uint32_t SignatureListSize;
  uint32_t SignatureHeaderSize;
  uint32_t SignatureSize;
};
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);

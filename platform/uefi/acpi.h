// The ACPI table protocols and the Boot Graphics Resource Table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// Configuration tables: the ACPI root pointer of version 2 and of version 1, and SMBIOS.
inline constexpr EFI_GUID EFI_ACPI_TABLE_GUID = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
inline constexpr EFI_GUID ACPI_TABLE_GUID = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
inline constexpr EFI_GUID SMBIOS_TABLE_GUID = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;

  // Installs a copy of the table.
  EFI_STATUS (*InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, size_t size,
                                 size_t* key);
  EFI_STATUS (*UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, size_t key);
};

// What every ACPI table begins with.
struct ACPI_TABLE_HEADER {
  std::array<char, 4> Signature;
  uint32_t Length;
};

// The host's list of its installed ACPI tables. Only the part that the board reads is declared.
struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EB97088E-CFDF-49C6-BE4B-D906A5B20E86"_guid;

  uint32_t AcpiVersion;
  // The table at `index`, in order of installation; EFI_NOT_FOUND past the last.
  EFI_STATUS (*GetAcpiTable)(size_t index, const ACPI_TABLE_HEADER** table, uint32_t* version,
                             size_t* key);
};
static_assert(offsetof(EFI_ACPI_SDT_PROTOCOL, GetAcpiTable) == 8);

struct ACPI_BOOT_GRAPHICS_TABLE {
  std::array<char, 4> Signature;
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  std::array<char, 6> OemId;
  std::array<char, 8> OemTableId;
  uint32_t OemRevision;
  std::array<char, 4> CreatorId;
  uint32_t CreatorRevision;
  uint16_t Version;
  uint8_t Status;  // bit 0: the image is on the screen
  uint8_t ImageType;
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(offsetof(ACPI_BOOT_GRAPHICS_TABLE, Version) == 36);
static_assert(sizeof(ACPI_BOOT_GRAPHICS_TABLE) == 56);

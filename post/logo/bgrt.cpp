#include "post/logo/bgrt.h"

#include <algorithm>
#include <numeric>

#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"
#include "post/console/console.h"
#include "post/logo/draw_image.h"

ACPI_BOOT_GRAPHICS_TABLE* gBgrtTable = nullptr;
size_t gBgrtTableKey = 0;

LogoStateProtocol gLogoStateProtocol = {[] {
  InvalidateBgrtStatus();
  return EFI_SUCCESS;
}};

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr uint8_t kDisplayed = 1;
constexpr size_t kMinBmpBufferSize = 0x400000;
constexpr size_t kBmpPixelSize = 3;
constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;

struct [[gnu::packed]] BMP_HEADER {
  char signature[2] = {'B', 'M'};
  uint32_t fileSize = 0;
  uint32_t reserved = 0;
  uint32_t pixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
  uint32_t infoSize = kBmpInfoHeaderSize;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 8 * kBmpPixelSize;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t unused[4] = {};
};
static_assert(sizeof(BMP_HEADER) == kBmpFileHeaderSize + kBmpInfoHeaderSize);

// The firmware installs a copy of the table, but the picture stays ours.
ACPI_BOOT_GRAPHICS_TABLE gTable = {
    .Signature = {'B', 'G', 'R', 'T'},
    .Length = sizeof(ACPI_BOOT_GRAPHICS_TABLE),
    .Revision = 1,
    .Checksum = 0,
    .OemId = {'V', 'O', 'R', 'N', 'E', 'K'},
    .OemTableId = {'U', ' ', 'V', ' ', 'O', ' '},
    .OemRevision = 0x01072009,
    .CreatorId = {'U', 'V', 'O', ' '},
    .CreatorRevision = 0x00010013,
    .Version = 1,
    .Status = 0,
    .ImageType = 0,
    .ImageAddress = 0,
    .ImageOffsetX = 0,
    .ImageOffsetY = 0,
};
uint8_t* gBgrtImage = nullptr;

void SetStatus(uint8_t status) {
  gTable.Status = status;
  const ByteView bytes = BytesOf(gTable);
  gTable.Checksum -= std::accumulate(bytes.begin(), bytes.end(), uint8_t{0});
}

bool InstallTable() {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  return acpi && !IsError(acpi->InstallAcpiTable(acpi, &gTable, sizeof(gTable), &gBgrtTableKey));
}

bool UninstallTable() {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  return acpi && !IsError(acpi->UninstallAcpiTable(acpi, gBgrtTableKey));
}

}  // namespace

Buffer CaptureLogoAsBmp() {
  const size_t width = gLogoBox.right - gLogoBox.left;
  const size_t height = gLogoBox.bottom - gLogoBox.top;
  Buffer screen = Buffer::Allocate(width * height * sizeof(Pixel));
  if (!screen || !gGraphicsOutput) return {};
  const std::span<Pixel> pixels = screen.As<Pixel>();
  if (IsError(gGraphicsOutput->Blt(gGraphicsOutput, pixels.data(), EfiBltVideoToBltBuffer,
                                   gLogoBox.left, gLogoBox.top, 0, 0, width, height, 0))) {
    return {};
  }

  const size_t rowSize = (width * kBmpPixelSize + 3) / 4 * 4;
  BMP_HEADER header;
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  header.imageSize = static_cast<uint32_t>(rowSize * height);
  header.fileSize = header.imageSize + sizeof(header);
  Buffer bmp = Buffer::Allocate(std::max(size_t{header.fileSize}, kMinBmpBufferSize));
  if (!WriteAt(bmp.Span(), 0, header)) return {};

  for (size_t row = 0; row < height; ++row) {
    uint8_t* out = &bmp[sizeof(header) + (height - 1 - row) * rowSize];
    for (const Pixel& pixel : pixels.subspan(row * width, width)) {
      *out++ = pixel.Blue;
      *out++ = pixel.Green;
      *out++ = pixel.Red;
    }
  }
  return bmp;
}

void InstallBgrt(Buffer bmp, size_t x, size_t y) {
  RemoveBgrtTable();
  if (!bmp || gBgrtTable) return;
  gTable.ImageAddress = reinterpret_cast<uintptr_t>(bmp.data());
  gTable.ImageOffsetX = static_cast<uint32_t>(x);
  gTable.ImageOffsetY = static_cast<uint32_t>(y);
  SetStatus(kDisplayed);
  if (!InstallTable()) return;
  gBgrtTable = &gTable;
  gBgrtImage = bmp.Release();
}

void InvalidateBgrtStatus() {
  if (!gBgrtTable) return;
  SetStatus(0);
  if (UninstallTable()) InstallTable();
}

void RemoveBgrtTable() {
  if (!gBgrtTable || !UninstallTable()) return;
  FreePoolAndClear(gBgrtImage);
  gBgrtTable = nullptr;
}

// The ACPI Boot Graphics Resource Table, which hands the logo on to the operating system.
#pragma once

#include <cstddef>

#include "platform/protocols/logo_state.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/acpi.h"

// Null until the table is installed.
extern ACPI_BOOT_GRAPHICS_TABLE* gBgrtTable;
extern size_t gBgrtTableKey;

extern LogoStateProtocol gLogoStateProtocol;

// Reads `gLogoBox` back from the screen as a 24-bit BMP file. Empty on failure.
Buffer CaptureLogoAsBmp();

void InstallBgrt(Buffer bmp, size_t x, size_t y);

// Marks the logo as no longer on the screen.
void InvalidateBgrtStatus();

void RemoveBgrtTable();

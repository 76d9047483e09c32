// Names of the firmware files whose raw section is a TrueType font of the graphical setup.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID ZELT_GUI_FONT_FILE_GUID = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID ZELT_GUI_FONT_FILE2_GUID = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID ZELT_GUI_FONT_FILE3_GUID = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;

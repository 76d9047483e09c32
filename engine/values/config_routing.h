// Varstores that belong to other drivers, which are read and written as configuration strings.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/records.h"

// "GUID=...&NAME=...&PATH=...". Fails when the varstore's driver or its device path is unknown.
EFI_STATUS GetConfigHeader(const VARIABLE_INFO& variable, std::u16string& header);

std::u16string AppendOffsetWidth(const std::u16string& header, size_t offset, size_t width);

EFI_STATUS ValidateConfigResponse(std::u16string_view response, bool isNameValue);

// On success `value` has exactly `width` bytes.
EFI_STATUS ExtractVarstoreData(const VARIABLE_INFO& variable, size_t offset, size_t width,
                               Buffer& value);

// Writes from the varstore's first byte on.
EFI_STATUS RouteVarstoreData(const VARIABLE_INFO& variable, ByteView value);

EFI_STATUS RouteConfigString(const std::u16string& configuration);

// The response that `block` gives to `request`.
EFI_STATUS ConvertBlockToConfig(const std::u16string& request, ByteView block,
                                std::u16string& response);

// The hexadecimal forms inside HII configuration strings:
//   GUID=<bytes>&NAME=<text>&PATH=<bytes>&OFFSET=<number>&WIDTH=<number>&VALUE=<number>...
// Each decoder takes the digits that its text begins with, in either case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// <number>: little-endian bytes, most significant digit first, in upper case.
std::u16string BufferToHexString(ByteView value);
Buffer HexStringToBuffer(std::u16string_view hex);

// <bytes>: two digits for each byte in storage order, in lower case.
std::u16string BufferToConfigHex(ByteView bytes);
Buffer ConfigHexToBytes(std::u16string_view hex);

// <text>: four digits for each character, in lower case.
std::u16string StringToConfigHex(std::u16string_view text);
std::u16string ConfigHexToName(std::u16string_view hex);
// The characters as bytes, without a terminator.
Buffer HexStringToWideBuffer(std::u16string_view hex);

// A name/value variable's data, in upper case: a <number> of up to eight bytes, or else <text>.
std::u16string ValueToConfigHex(ByteView value);

// What follows "name=" in the first element of that name, up to the next '&'.
std::optional<std::u16string_view> FindConfigElement(std::u16string_view config,
                                                     std::u16string_view name);

// The handle that the PATH element names. Null when there is none, or the path is malformed.
EFI_HANDLE ConfigPathToHandle(std::u16string_view config);

// Turns a response back into a request.
std::u16string RemoveConfigValues(std::u16string_view config);

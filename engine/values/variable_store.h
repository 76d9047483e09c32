// The places where setup variables really live: UEFI variables, and other drivers' varstores.
#pragma once

#include <cstdint>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Reached through the variable services; any other goes through HII config routing.
bool IsEfiVarStore(uint32_t index);

// The board's own UEFI variables and the framework's, among them the one through which the forms
// learn of a reset: setup owns them and writes them whole. Another driver's UEFI variable is that
// driver's to change too, and is sent only what was edited; so are the firmware's global variables
// that setup keeps a copy of, such as the POST delay, which others write as well. The option orders
// are written whole, by a save of their own.
bool IsWrittenWhole(uint32_t index);

// A variable of the board's own that does not outlive a reset: a fact of the machine as it is now,
// which the board or setup makes at every boot (counts of options, pages and devices, lists, states
// of keys and drives), or a command that exists only in setup. Defaults and kept user defaults
// leave it as it is; only the machine, or setup's own bookkeeping, changes it.
bool DescribesMachineNow(uint32_t index);

// Whether both are the one varstore of another driver, which config routing finds by its GUID, its
// name and the device path of its driver: form sets of one driver may each declare it.
bool IsSameDriverStore(uint32_t index, uint32_t other);

// The stored value; empty when there is none.
Buffer GetSetupVariable(uint32_t index);

// Writes the store, then reads the value back into the edit cache.
EFI_STATUS SetSetupVariable(uint32_t index, ByteView value);

// Writes the store and leaves the caches alone.
EFI_STATUS WriteVariableStore(uint32_t index, ByteView value);

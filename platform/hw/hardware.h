// The seam for every direct access to the hardware. The firmware images implement it with the
// processor's own instructions; the simulator fakes the accesses and records them.
#pragma once

#include <cstdint>

#include "platform/runtime/buffer.h"

uint8_t ReadPort8(uint16_t port);
uint16_t ReadPort16(uint16_t port);
uint32_t ReadPort32(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);
void WritePort16(uint16_t port, uint16_t value);
void WritePort32(uint16_t port, uint32_t value);

uint8_t ReadMmio8(uint64_t address);
uint16_t ReadMmio16(uint64_t address);
uint32_t ReadMmio32(uint64_t address);
void WriteMmio8(uint64_t address, uint8_t value);
void WriteMmio16(uint64_t address, uint16_t value);
void WriteMmio32(uint64_t address, uint32_t value);

// Memory at a fixed physical address, such as the legacy region below 1 MB.
void ReadPhysicalMemory(uint64_t address, ByteSpan to);
void WritePhysicalMemory(uint64_t address, ByteView from);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CPUID_RESULT {
  uint32_t eax, ebx, ecx, edx;
};
CPUID_RESULT ReadCpuid(uint32_t leaf);

uint64_t ReadTimeStampCounter();

// One turn of a loop that waits for a flag which a notify function sets.
void PauseProcessor();

[[noreturn]] void HaltProcessor();

// The hardware seam on a real processor. Boot services map physical memory one to one.
#include <cpuid.h>

#include "platform/hw/hardware.h"

namespace {

template <typename T>
T In(uint16_t port) {
  T value;
  asm volatile("in %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

template <typename T>
void Out(uint16_t port, T value) {
  asm volatile("out %0, %1" : : "a"(value), "Nd"(port));
}

template <typename T>
volatile T& At(uint64_t address) {
  return *reinterpret_cast<volatile T*>(address);
}

}  // namespace

uint8_t ReadPort8(uint16_t port) { return In<uint8_t>(port); }
uint16_t ReadPort16(uint16_t port) { return In<uint16_t>(port); }
uint32_t ReadPort32(uint16_t port) { return In<uint32_t>(port); }
void WritePort8(uint16_t port, uint8_t value) { Out(port, value); }
void WritePort16(uint16_t port, uint16_t value) { Out(port, value); }
void WritePort32(uint16_t port, uint32_t value) { Out(port, value); }

uint8_t ReadMmio8(uint64_t address) { return At<uint8_t>(address); }
uint16_t ReadMmio16(uint64_t address) { return At<uint16_t>(address); }
uint32_t ReadMmio32(uint64_t address) { return At<uint32_t>(address); }
void WriteMmio8(uint64_t address, uint8_t value) { At<uint8_t>(address) = value; }
void WriteMmio16(uint64_t address, uint16_t value) { At<uint16_t>(address) = value; }
void WriteMmio32(uint64_t address, uint32_t value) { At<uint32_t>(address) = value; }

void ReadPhysicalMemory(uint64_t address, ByteSpan to) {
  for (uint8_t& byte : to) byte = ReadMmio8(address++);
}

void WritePhysicalMemory(uint64_t address, ByteView from) {
  for (const uint8_t byte : from) WriteMmio8(address++, byte);
}

uint64_t ReadMsr(uint32_t index) {
  uint32_t low, high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)),
                 "d"(static_cast<uint32_t>(value >> 32))
               : "memory");
}

CPUID_RESULT ReadCpuid(uint32_t leaf) {
  CPUID_RESULT result{};
  __cpuid_count(leaf, 0, result.eax, result.ebx, result.ecx, result.edx);
  return result;
}

uint64_t ReadTimeStampCounter() { return __builtin_ia32_rdtsc(); }

void PauseProcessor() { asm volatile("pause" : : : "memory"); }

void HaltProcessor() {
  for (;;) asm volatile("cli; hlt");
}

#include "tests/sim/devices/hardware.h"

#include "platform/hw/io_ports.h"
#include "tests/sim/machine.h"

namespace sim {
namespace {

constexpr uint8_t kKeyboardIdle = 0x14;
constexpr uint8_t kResetNow = 0x04;
constexpr uint8_t kFullReset = 0x08;
constexpr uint32_t kFamily17Model71 = 0x00870F10;

}  // namespace

Hardware::Hardware(Processor& processor)
    : ports{{kKeyboardStatusPort, kKeyboardIdle}, {kResetControlPort, 0}},
      cpuid{{1, {.eax = kFamily17Model71}}} {
  AttachCmosBank(kLowerCmosIndexPort, 0x7F);
  AttachCmosBank(kUpperCmosIndexPort, 0xFF);
  Attach(Space::Port, kResetControlPort, {.write = [&processor](uint64_t value) {
           if ((value & kResetNow) != 0)
             processor.Reset((value & kFullReset) != 0 ? EfiResetCold : EfiResetWarm);
         }});
}

void Hardware::Attach(Space space, uint64_t address, Register behaviour) {
  registers_[{space, address}] = std::move(behaviour);
}

std::vector<uint64_t> Hardware::WritesTo(Space space, uint64_t address) const {
  std::vector<uint64_t> values;
  for (const Access& access : accesses) {
    if (access.isWrite && access.space == space && access.address == address)
      values.push_back(access.value);
  }
  return values;
}

uint64_t Hardware::Read(Space space, uint64_t address, size_t width) {
  const auto attached = registers_.find({space, address});
  const bool isAttached = attached != registers_.end() && attached->second.read;
  const uint64_t mask = UINT64_MAX >> (64 - 8 * width);
  const uint64_t value =
      (isAttached ? attached->second.read() : Load(space, address, width)) & mask;
  accesses.push_back({space, false, address, value, width});
  return value;
}

void Hardware::Write(Space space, uint64_t address, size_t width, uint64_t value) {
  if (space == Space::Port && address == kDebugPort) {
    debugLog += static_cast<char>(value);
    return;
  }
  accesses.push_back({space, true, address, value, width});
  const auto attached = registers_.find({space, address});
  if (attached != registers_.end() && attached->second.write) {
    attached->second.write(value);
  } else {
    Store(space, address, width, value);
  }
}

uint64_t Hardware::Load(Space space, uint64_t address, size_t width) {
  if (space == Space::Port) return ports.contains(address) ? ports[address] : UINT32_MAX;
  if (space == Space::Msr) return msrs[address];
  uint64_t value = 0;
  while (width-- > 0) value = value << 8 | memory[address + width];
  return value;
}

void Hardware::Store(Space space, uint64_t address, size_t width, uint64_t value) {
  if (space == Space::Port) {
    ports[address] = value;
  } else if (space == Space::Msr) {
    msrs[address] = value;
  } else {
    for (size_t i = 0; i < width; ++i) memory[address + i] = value >> 8 * i;
  }
}

void Hardware::AttachCmosBank(uint16_t indexPort, uint8_t indexMask) {
  const auto cell = [=, this]() -> uint8_t& { return cmos[ports[indexPort] & indexMask]; };
  Attach(Space::Port, indexPort + 1,
         {.read = cell, .write = [cell](uint64_t value) { cell() = value; }});
}

}  // namespace sim

namespace {

using sim::Machine;
using sim::Space;

template <typename T>
T Read(Space space, uint64_t address) {
  return static_cast<T>(Machine::Current().hardware.Read(space, address, sizeof(T)));
}

template <typename T>
void Write(Space space, uint64_t address, T value) {
  Machine::Current().hardware.Write(space, address, sizeof(T), value);
}

}  // namespace

uint8_t ReadPort8(uint16_t port) { return Read<uint8_t>(Space::Port, port); }
uint16_t ReadPort16(uint16_t port) { return Read<uint16_t>(Space::Port, port); }
uint32_t ReadPort32(uint16_t port) { return Read<uint32_t>(Space::Port, port); }
void WritePort8(uint16_t port, uint8_t value) { Write(Space::Port, port, value); }
void WritePort16(uint16_t port, uint16_t value) { Write(Space::Port, port, value); }
void WritePort32(uint16_t port, uint32_t value) { Write(Space::Port, port, value); }

uint8_t ReadMmio8(uint64_t address) { return Read<uint8_t>(Space::Memory, address); }
uint16_t ReadMmio16(uint64_t address) { return Read<uint16_t>(Space::Memory, address); }
uint32_t ReadMmio32(uint64_t address) { return Read<uint32_t>(Space::Memory, address); }
void WriteMmio8(uint64_t address, uint8_t value) { Write(Space::Memory, address, value); }
void WriteMmio16(uint64_t address, uint16_t value) { Write(Space::Memory, address, value); }
void WriteMmio32(uint64_t address, uint32_t value) { Write(Space::Memory, address, value); }

void ReadPhysicalMemory(uint64_t address, ByteSpan to) {
  for (uint8_t& byte : to) byte = ReadMmio8(address++);
}

void WritePhysicalMemory(uint64_t address, ByteView from) {
  for (const uint8_t byte : from) WriteMmio8(address++, byte);
}

uint64_t ReadMsr(uint32_t index) { return Read<uint64_t>(Space::Msr, index); }
void WriteMsr(uint32_t index, uint64_t value) { Write(Space::Msr, index, value); }

CPUID_RESULT ReadCpuid(uint32_t leaf) { return Machine::Current().hardware.cpuid[leaf]; }
uint64_t ReadTimeStampCounter() { return Machine::Current().clock.ReadCounter(); }
void PauseProcessor() { Machine::Current().clock.Tick(); }
void HaltProcessor() { Machine::Current().processor.Halt(); }

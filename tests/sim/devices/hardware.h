// What stands behind platform/hw/hardware.h natively: ports, memory and registers that hold what is
// written to them, and a record of every access.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/hw/hardware.h"
#include "tests/sim/core/processor.h"

namespace sim {

enum class Space { Port, Memory, Msr };

struct Access {
  Space space;
  bool isWrite;
  uint64_t address;
  uint64_t value;
  size_t width;  // in bytes

  bool operator==(const Access&) const = default;
};

class Hardware : Pinned {
 public:
  // Takes over an address; either function may be left out.
  struct Register {
    std::function<uint64_t()> read;
    std::function<void(uint64_t value)> write;
  };

  explicit Hardware(Processor& processor);

  void Attach(Space space, uint64_t address, Register behaviour);
  // The values written to one address, in order.
  std::vector<uint64_t> WritesTo(Space space, uint64_t address) const;

  std::map<uint16_t, uint32_t> ports;  // others read as all ones
  std::map<uint64_t, uint8_t> memory;  // others read as 0
  std::map<uint32_t, uint64_t> msrs;   // others read as 0
  std::map<uint32_t, CPUID_RESULT> cpuid;
  std::array<uint8_t, 256> cmos{};  // behind ports 0x70 to 0x73
  std::string debugLog;             // what was written to port 0xE9, which `accesses` leaves out
  std::vector<Access> accesses;

  uint64_t Read(Space space, uint64_t address, size_t width);
  void Write(Space space, uint64_t address, size_t width, uint64_t value);

 private:
  uint64_t Load(Space space, uint64_t address, size_t width);
  void Store(Space space, uint64_t address, size_t width, uint64_t value);
  void AttachCmosBank(uint16_t indexPort, uint8_t indexMask);

  std::map<std::pair<Space, uint64_t>, Register> registers_;
};

}  // namespace sim

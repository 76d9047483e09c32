// Which processor and memory controller the board has.
#pragma once

#include <cstdint>
#include <optional>

// The extended CPUID signature without model and stepping.
enum class ProcessorFamily : uint32_t {
  Family15Model60 = 0x660F00,
  Family17Model00 = 0x800F00,
  Family17Model10 = 0x810F00,
  Family17Model70 = 0x870F00,
};

// Nothing for a processor in another package than this board's socket.
std::optional<ProcessorFamily> GetProcessorFamily();

bool IsAmdFamily17Model08();

// The two kinds of UMC controller number their channels the other way round.
enum class MemoryController { Unknown, Dct, Umc, UmcSwapped };

// The low four bits of the board's type register; nothing without the fan hardware protocol.
std::optional<uint8_t> ReadHwRegister();

MemoryController GetMemoryController();

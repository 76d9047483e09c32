// The HII configuration routing protocol. It keeps the varstores that a form set declares as EFI
// variables itself, and passes every other request to the driver that the PATH names.
#pragma once

#include <string>
#include <string_view>

#include "tests/sim/core/variables.h"
#include "tests/sim/hii/hii_database.h"

namespace sim {

class ConfigRouting : Pinned {
 public:
  ConfigRouting(Handles& handles, Pool& pool, HiiDatabase& database, Variables& variables);

  // Every string given to ExtractConfig and RouteConfig, in order.
  std::vector<std::u16string> extracted;
  std::vector<std::u16string> routed;

  EFI_STATUS ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS RouteConfig(const char16_t* configuration, const char16_t** progress);
  EFI_STATUS BlockToConfig(const char16_t* request, const uint8_t* block, size_t size,
                           char16_t** results, const char16_t** progress);
  EFI_STATUS ConfigToBlock(const char16_t* configuration, uint8_t* block, size_t* size,
                           const char16_t** progress);

 private:
  struct Target {
    std::optional<Variable> variable;  // its data is zeros of the declared size
    const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  };

  EFI_STATUS FindTarget(std::u16string_view text, Target& target);
  EFI_STATUS ExtractOne(const std::u16string& request, std::u16string& response);
  EFI_STATUS RouteOne(const std::u16string& configuration);

  Handles& handles_;
  Pool& pool_;
  HiiDatabase& database_;
  Variables& variables_;
  Interface<EFI_HII_CONFIG_ROUTING_PROTOCOL> protocol_;
};

}  // namespace sim

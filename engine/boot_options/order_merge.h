// Putting the options that setup has ordered into an order that others may have changed since
// setup read it: another driver, the board or the operating system.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The places of the options that `moved` names take its order; every other entry of `order`
// keeps its place. A moved option that `order` no longer names, as when another driver rewrote
// or deleted it, goes in front of the option that follows it in `moved`, or after the last one.
std::vector<uint16_t> PlaceMovedOptions(std::span<const uint16_t> order,
                                        std::span<const uint16_t> moved);

// Whether the variable of option `number` ("Boot" or "Driver" and the number) may still exist.
// Only a store that answers "not found" says that it is gone: an option whose variable cannot be
// read for another reason stays.
bool IsOptionStored(std::u16string_view prefix, uint16_t number);

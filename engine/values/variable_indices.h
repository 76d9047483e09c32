// The positions in the variable list that the code relies on. The setup data gives their names.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kSetupVariable = 0;
inline constexpr uint32_t kLanguageVariable = 1;  // stored as a code, edited as a table index
inline constexpr uint32_t kTimeoutVariable = 2;
inline constexpr uint32_t kUserDefaultsVariable = 3;
inline constexpr uint32_t kDriveSecurityListVariable = 4;
inline constexpr uint32_t kPasswordVariable = 5;
inline constexpr uint32_t kDriveSecurityStatusVariable = 6;
inline constexpr uint32_t kBootOrderVariable = 7;
inline constexpr uint32_t kLegacyDevOrderVariable = 8;
inline constexpr uint32_t kDeleteBootOptionVariable = 9;
inline constexpr uint32_t kAddBootOptionVariable = 10;
inline constexpr uint32_t kBootOptionCountVariable = 11;
inline constexpr uint32_t kBootEntryCountVariable = 12;
inline constexpr uint32_t kLegacyGroupCountVariable = 13;
inline constexpr uint32_t kBbsDeviceCountVariable = 15;
inline constexpr uint32_t kDynamicPageCountVariable = 18;
inline constexpr uint32_t kDriverOptionCountVariable = 22;
inline constexpr uint32_t kDriverOrderVariable = 23;
inline constexpr uint32_t kAddDriverOptionVariable = 24;
inline constexpr uint32_t kDeleteDriverOptionVariable = 25;

// The password variable begins with the two passwords, which defaults never change.
inline constexpr size_t kPasswordFieldsSize = 80;

constexpr bool IsOptionOrderVariable(uint32_t index) {
  return index == kBootOrderVariable || index == kDriverOrderVariable;
}

// The numbers of options that setup publishes: facts of the machine, saved with the options.
constexpr bool IsOptionCountVariable(uint32_t index) {
  return index == kBootOptionCountVariable || index == kBootEntryCountVariable ||
         index == kDriverOptionCountVariable;
}

// The variables whose questions see something other than the bytes that are kept.
constexpr bool IsConvertedVariable(uint32_t index) {
  return index == kLanguageVariable || index == kBootOrderVariable ||
         index == kLegacyDevOrderVariable || index == kDriverOrderVariable;
}

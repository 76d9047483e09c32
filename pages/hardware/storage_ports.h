// What is attached to the board's four SATA ports and its M.2 slot.
#pragma once

#include <string>

inline constexpr size_t kStoragePortCount = 5;

// Asks the drives; done once for each entry into setup.
void BuildStoragePortTable();

std::u16string GetStoragePortText(size_t port);

// The state of one run of setup, which the engine shares with the front ends.
#pragma once

#include <cstdint>

// Set for as long as the graphical setup runs.
inline bool gSetupActive = false;

// The machine is to be reset when setup ends.
inline bool gResetRequired = false;

// Something was saved during this run.
inline bool gChangesSaved = false;

// The page that the graphical setup shows.
inline uint32_t gCurrentPageId = 0;

// The page under which the form sets found at run time are listed; 0 until the page model says.
inline uint16_t gDynamicPageParentId = 0;

// Which password opened the machine.
enum class AccessLevel : uint8_t { None = 0, User = 1, Administrator = 2 };
inline AccessLevel gAccessLevel = AccessLevel::None;

// Boot flows: what this POST is to do other than boot. Other drivers choose one through the
// `BootFlow` variable, the hot keys through `gBootFlowValue`.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/protocols/boot_flow.h"
#include "platform/uefi/types.h"

// The boot flow chosen during this POST. Notify functions set it, too.
extern volatile BootFlow gBootFlowValue;

// The boot flow waits for setup: no countdown, and setup opens again whenever it returns.
extern bool gStayInSetup;

// The option that `BootFlow::KeyOption` boots.
extern std::optional<uint16_t> gKeyBootOption;

// Index of the page that setup opens first.
extern uint32_t gStartPageIndex;

// What `BootFlow::BoardHotKey` does; the hot key that chooses the flow sets it.
using BootFlowHandler = EFI_STATUS (*)();
extern BootFlowHandler gBoardHotKeyHandler;

// The `BootFlow` variable, which reads as Normal when it is absent.
BootFlow ReadBootFlow();
void StoreBootFlow(BootFlow flow);

// Acts on the stored boot flow. EFI_UNSUPPORTED: stay in setup; EFI_NOT_STARTED: skip the wait.
EFI_STATUS DispatchBootFlow();

// What the stored boot flow does when no option boots. EFI_NOT_STARTED: try the options again.
EFI_STATUS RunBootFlowFallback();

// Asks for setup in its boot-menu guise, unless the access level forbids it.
EFI_STATUS RequestBootMenu();

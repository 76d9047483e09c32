// `SIBoardItemControl`: switches through which a system integrator rebrands the board.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/variables.h"

inline constexpr EFI_GUID ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID =
    "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid;
inline constexpr char16_t kBoardItemControlVariable[] = u"SIBoardItemControl";

// Each switch is on when it is not 0.
struct BOARD_ITEM_CONTROL {
  uint8_t reserved0;
  uint8_t unbrandedSetup;  // no maker's logo in setup
  uint8_t reserved2[5];
  uint8_t showSetupHint;  // the logo screen names the setup keys; no board picture on 4K screens
  uint8_t reserved8;
  uint8_t unbrandedFlash;  // no maker's logo in the firmware update
  uint8_t reserved10[11];
  uint8_t showHddMasterPassword;
  uint8_t reserved22[2];
  uint8_t offerInternetUpdate;
  uint8_t reserved25[4];
};
static_assert(offsetof(BOARD_ITEM_CONTROL, showSetupHint) == 7);
static_assert(offsetof(BOARD_ITEM_CONTROL, offerInternetUpdate) == 24);
static_assert(sizeof(BOARD_ITEM_CONTROL) == 29);

inline std::optional<BOARD_ITEM_CONTROL> ReadBoardItemControl() {
  return ReadVariableAs<BOARD_ITEM_CONTROL>(kBoardItemControlVariable,
                                            ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID);
}

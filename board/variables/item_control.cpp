/*
 * Writes the factory settings, with both flags on, only when the variable cannot be read, so that
 * stored choices survive later starts.
 */
#include "board/variables/item_control.h"

#include "platform/protocols/board_item_control.h"

namespace board {

EFI_STATUS CreateBoardItemControl() {
  if (ReadBoardItemControl()) return EFI_SUCCESS;
  const BOARD_ITEM_CONTROL factory{.showSetupHint = 1, .offerInternetUpdate = 1};
  return WriteVariable(kBoardItemControlVariable, ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID,
                       kStoredVariable, BytesOf(factory));
}

}  // namespace board

/*
 * Walks a hand-made list of hand-off blocks, whose members lie one after another as in memory, to
 * find its capsule.
 */
#include "platform/uefi/hob.h"

#include "tests/sim/fixture.h"

namespace {

TEST(HobTest, WalksToEachCapsuleAndStopsAtTheEndOrADamagedLength) {
  struct {
    EFI_HOB_HANDOFF_INFO_TABLE handOff{{EFI_HOB_TYPE_HANDOFF, sizeof(handOff)}};
    EFI_HOB_GENERIC_HEADER other{0x0002, sizeof(other)};
    EFI_HOB_UEFI_CAPSULE capsule{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(capsule)}};
    EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(end)};
  } list;
  EXPECT_EQ(FindNextCapsuleHob(list.handOff.Header), &list.capsule);
  EXPECT_EQ(FindNextCapsuleHob(list.capsule.Header), nullptr);
  // A zero length would keep the walk on this header for ever.
  list.other.HobLength = 0;
  EXPECT_EQ(FindNextCapsuleHob(list.handOff.Header), nullptr);
}

}  // namespace

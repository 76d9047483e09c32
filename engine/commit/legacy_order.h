// Saving the legacy device groups that the user edited.
#pragma once

#include "platform/uefi/types.h"

// The groups of setup's copy of `LegacyDevOrder` are what the store holds: a later save sends
// only what differs from them.
void RenewLegacyGroupsBaseline();
void FreeLegacyGroupsBaseline();

// Applies each group that the user changed onto the group with its devices in the stored
// `LegacyDevOrder`, in its place, and lists the devices disabled in it in `DisabledDevs`. Groups
// the user left alone stay as stored; nothing is written when there is no change. Returns the
// first error that left a change unstored.
EFI_STATUS SaveLegacyDevOrder();

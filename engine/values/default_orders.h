// The board's default boot, driver and legacy device orders.
#pragma once

#include "engine/values/variable_cache.h"

// Replaces the cache's three orders by the default ones; one without a default becomes empty.
void LoadDefaultOrders(VARIABLE_CACHE& cache);

// The default's groups in the order that `LegacyDevOrder` has them now. Empty unless the two are
// of one size and every group finds its match.
Buffer AlignDefaultLegacyDevOrder(ByteView defaultOrder);

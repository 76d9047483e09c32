#pragma once

#include "tests/sim/core/handles.h"

namespace sim {

// Installs Unicode Collation 2 for English.
void InstallCollation(Handles& handles);

}  // namespace sim

#pragma once

// After settings kept at another time were laid over setup's copy, the user's defaults or a
// profile: works out again what the board takes from the machine, which no kept value may stand in
// for, and has the next save take the CSM decision again, which follows it.
void RefreshHostFacts();

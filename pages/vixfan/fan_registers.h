// Programs the fan controller, so that a curve takes effect at once.
#pragma once

#include "platform/protocols/vixfan.h"

// Gives a fan the record's curve for the profile. With `fanOff`, a manual curve stops the fan below
// its lower point. Does nothing on a board without the fan-control protocol.
void ProgramFanProfile(size_t fan, const VIXFAN_FAN_RECORD& record, FanProfile profile,
                       bool fanOff);

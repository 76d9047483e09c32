// The fans' curves: built from the variables, published to the board, and changed by the user.
#pragma once

#include "platform/protocols/vixfan.h"

// A fan is named by its place among the published records.
inline constexpr size_t kCpuFan = 0;
inline constexpr size_t kChassisFan = 1;

// Builds both record sets of every fan from the variables as setup is editing them, and publishes
// the sets in force.
void InitVixFanConfig();

// The record in force.
const VIXFAN_FAN_RECORD& GetFanRecord(size_t fan);

// Puts a set in force, and switches the chassis fan's driver stage to it.
void LoadFanRecordSet(size_t fan, FanSet set);

struct FAN_CHOICE {
  FanProfile profile;
  VIXFAN_CURVE manual;
  FanSet set;  // Automatic stands for set A
  bool fanOff;
};

// The fan follows the choice at once; `VixFan` keeps it when setup saves.
void ApplyVixFanSettings(size_t fan, const FAN_CHOICE& choice);

// Keeps a manual curve's points apart and within what the controller allows.
void NormalizeManualTemperatures(std::array<uint32_t, kFanCurvePoints>& temperatures,
                                 uint32_t start);

// The system performance mode of Brisk Mode: a name for two of the overclocking settings.
#pragma once

#include <cstdint>

enum class PerformanceMode : uint8_t { PowerSaving, Normal, Optimal, Customized };
inline constexpr uint8_t kPerformanceModeCount = 4;

PerformanceMode GetBriskPerformanceMode();

// The mode is applied, and asks for a reset, unless it is the one set and its settings are in
// place.
void SetBriskPerformanceMode(PerformanceMode mode);
void ApplyBriskPerformanceMode();

// The mode becomes Customized when the settings were edited since they were last applied or noted,
// or when they are not those of the mode set.
void RefreshBriskPerformanceMode();

// Notes the settings as they are. Every reload of values (previous values, user defaults, a
// profile) runs it, so that the mode brought back with them is not taken for an edit.
void SaveBriskPerformanceModeCache();

// The defaults bring settings but no mode: the mode becomes the one that the settings stand for,
// Customized when they stand for none, and the settings are noted.
void TakeBriskPerformanceModeFromSettings();

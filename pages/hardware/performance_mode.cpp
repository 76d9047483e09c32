#include "pages/hardware/performance_mode.h"

#include <algorithm>
#include <optional>

#include "engine/model/setup_run.h"
#include "pages/extension/edited_variables.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"

namespace {

struct MODE_SETTINGS {
  uint8_t powerSaving;
  uint8_t boost;

  bool operator==(const MODE_SETTINGS&) const = default;
};

// By mode; Customized has none.
constexpr MODE_SETTINGS kModeSettings[] = {{1, 0}, {0, 0}, {0, 1}};

std::optional<MODE_SETTINGS> gNotedSettings;

ByteSpan GetOverclocking() {
  return FindSetupVariable(VARSTORE_OCMR_SETTINGS_NAME, OCMR_SETTINGS_VARSTORE_GUID);
}

MODE_SETTINGS ReadSettings() {
  return {ReadAt<uint8_t>(GetOverclocking(), OverclockingByte::kPowerSaving),
          ReadAt<uint8_t>(GetOverclocking(), OverclockingByte::kPerformanceBoost)};
}

// Customized has no settings of its own, so any are its.
bool HasSettingsOf(PerformanceMode mode) {
  return mode == PerformanceMode::Customized ||
         ReadSettings() == kModeSettings[static_cast<size_t>(mode)];
}

void WriteMode(PerformanceMode mode) {
  WriteAt(GetEditedSetup(), SetupByte::kPerformanceMode, mode);
}

}  // namespace

PerformanceMode GetBriskPerformanceMode() {
  const uint8_t mode = GetSetupByte(SetupByte::kPerformanceMode);
  return mode < kPerformanceModeCount ? PerformanceMode{mode} : PerformanceMode::Customized;
}

void SetBriskPerformanceMode(PerformanceMode mode) {
  if ((mode == GetBriskPerformanceMode() && HasSettingsOf(mode)) ||
      !WriteAt(GetEditedSetup(), SetupByte::kPerformanceMode, mode))
    return;
  ApplyBriskPerformanceMode();
  gResetRequired = true;
}

void ApplyBriskPerformanceMode() {
  const PerformanceMode mode = GetBriskPerformanceMode();
  if (mode == PerformanceMode::Customized) return;
  const MODE_SETTINGS settings = kModeSettings[static_cast<size_t>(mode)];
  WriteAt(GetOverclocking(), OverclockingByte::kPowerSaving, settings.powerSaving);
  WriteAt(GetOverclocking(), OverclockingByte::kPerformanceBoost, settings.boost);
  SaveBriskPerformanceModeCache();
}

void RefreshBriskPerformanceMode() {
  if (!gNotedSettings) SaveBriskPerformanceModeCache();
  if (ReadSettings() == *gNotedSettings && HasSettingsOf(GetBriskPerformanceMode())) return;
  WriteMode(PerformanceMode::Customized);
}

void SaveBriskPerformanceModeCache() { gNotedSettings = ReadSettings(); }

void TakeBriskPerformanceModeFromSettings() {
  // A mode is its row of the table, and the row past the end is Customized.
  const auto* const found = std::ranges::find(kModeSettings, ReadSettings());
  WriteMode(PerformanceMode{static_cast<uint8_t>(found - std::begin(kModeSettings))});
  SaveBriskPerformanceModeCache();
}

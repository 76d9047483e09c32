// The default values: those of the questions, overlaid with the factory's NVAR stores.
#pragma once

#include "engine/model/records.h"
#include "engine/values/variable_cache.h"

extern VARIABLE_CACHE gStdDefaultsCache;
extern VARIABLE_CACHE gMfgDefaultsCache;

// The stored language when the defaults were built: its code and terminator.
extern Buffer gStartupLanguage;

EFI_STATUS InitDefaultsCaches();

// Parses the forms, opens them and loads all caches, as every entry into setup does.
EFI_STATUS BuildModelAndCaches();
// The same outside setup, where it also gives the password variable its full size.
EFI_STATUS ReloadSetupVariables();

// Gives every cache that exists one entry per variable.
void ResizeValueCaches();

// Loads the variables from `firstNewVariable` on, and applies the defaults of a form set that has
// just been parsed. Values that were stored or edited are kept.
void GrowValueCaches(EFI_HII_HANDLE hiiHandle, size_t firstNewVariable);

enum class DefaultKind : uint8_t { Standard, Manufacturing };

// Fills `cache` with the stored values and, for config-routed varstores, the questions' defaults.
EFI_STATUS ApplyDefaultsFromControls(VARIABLE_CACHE& cache, DefaultKind kind);

// What a RESET_BUTTON does: gives the questions of its page the defaults with this id.
EFI_STATUS ResetPageToDefaultId(const CONTROL_INFO& resetButton, uint16_t defaultId);

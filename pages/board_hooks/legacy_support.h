// Hook functions around the compatibility support module (CSM) and the legacy region.
#pragma once

// At setup entry: arranges for the next save to work out whether the CSM is to be on.
void UpdateCsmFlags();

// Has the next save take that decision again, though an earlier save of this visit took it: the
// user's defaults and a profile bring back the decision that was kept with them. Nothing before
// setup entry, which reads the state that the decision is compared with.
void DecideCsmAtNextSave();

// Before a UEFI boot: puts the ACPI and SMBIOS entry points where older software looks for them.
void CopyLegacyTablePointers();

// Before a legacy boot: erases that copy of the ACPI entry point, as the CSM brings its own.
void CopyLegacyShadowData();

// After a legacy boot has come back: tries the other devices of its group.
void HandleLegacyBootCurrent();

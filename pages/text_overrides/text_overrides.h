#pragma once

// Hook, at every entry into setup. From then on the text-mode date and numeric controls draw
// nothing, numerics take no keys, and dates and times take theirs through the board's editors.
void InstallVendorFrameworkCallbacks();

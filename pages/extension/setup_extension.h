#pragma once

// Hook, at every entry into setup: offers SetupExtensionProtocol, and tells the other drivers.
void InstallSetupExtensionProtocol();

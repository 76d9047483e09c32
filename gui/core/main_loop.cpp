// The main loop adds the page-level steps to the pass that all loops share.

#include "engine/forms/package_changes.h"
#include "gui/animation/delegate.h"
#include "gui/core/ui_system.h"
#include "gui/ports.h"
#include "platform/runtime/debug.h"

void CUiSystem::RunMainLoop() {
  mainExit_ = false;
  // Tells whoever drives setup from outside that it reads input from now on.
  DebugPrint("ui: main loop reading input\n");
  do {
    RunEventsAndInput();
    if (gPageRefreshRequested) {
      ShowRefreshedPage();
      gPageRefreshRequested = false;
    }
    DrainPackageNotifyQueue();
    GetDelegateQueue().RunPendingDelegates();
  } while (!mainExit_);
}

// The main loop adds the page-level steps to the pass that all loops share.

#include "engine/forms/package_changes.h"
#include "gui/animation/delegate.h"
#include "gui/core/ui_system.h"
#include "gui/ports.h"

void CUiSystem::RunMainLoop() {
  mainExit_ = false;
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

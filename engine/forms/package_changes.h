// Forms that drivers add, remove or update while setup runs. The HII database's notification only
// queues a change, and the setup loops apply the queue between passes.
#pragma once

#include "platform/uefi/hii.h"

extern bool gPackageChangeQueued;

// Set by the text-mode page loop while it drains the queue itself.
extern bool gTextPageDraining;

EFI_STATUS RegisterPackageNotifications();
// Also forgets the queue and any change that is half applied.
void UnregisterPackageNotifications();

// Applies what is queued, telling the page model through ports.h. Cheap when nothing is.
void DrainPackageNotifyQueue();
void ClearPackageNotifyQueue();

// Gives up waiting for the withdrawn pages to come back.
void PurgeRemovedPages();
// The user has gone to another page: the one that was withdrawn while shown is not to be shown
// again when its form set comes back or is given up.
void ForgetWithdrawnShownForm();

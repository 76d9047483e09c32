// The post-manager protocol as this driver implements it.
#pragma once

#include "platform/protocols/post_services.h"

// The installed interface itself: replacing a member replaces it for every caller.
extern PostServicesProtocol gPostServices;

// For the console bring-up, once the logo is shown: from now on the progress bar is drawn, and a
// bar that already exists advances by one step.
void ShowProgressBarOnLogoScreen();

#pragma once

// True when a form refuses to be saved. It has then told the user why, and the form page is shown.
bool IsSaveRefused();

// Each tells the user of a refusal or a failure, and is then false and stays in setup.
bool SaveSetupValues();
// Also saves what Brisk Mode and, once the settings are stored, the front page hold, and ends the
// main loop.
bool SaveAndLeaveSetup();

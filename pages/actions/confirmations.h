// Each of these asks on the message-box page, and acts when the user agrees.
#pragma once

void ConfirmSaveAndExit();
void ConfirmSaveAndReset();
void ConfirmSaveValues();
void ConfirmExitWithoutSaving();
void ConfirmResetWithoutSaving();
// Asks as ConfirmExitWithoutSaving does, but goes to the front page and stays in setup.
void ConfirmReturnToFrontPage();

void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();

// Shows the form page again after many values, or the language, have changed.
void ShowReloadedFormPage();

#pragma once

struct CONTROL_INFO;

// Shows the dialog that sets, changes or clears the password of a question, and returns at once.
void OpenPasswordDialog(const CONTROL_INFO& question);

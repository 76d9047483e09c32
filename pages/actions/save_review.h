#pragma once

// Lists the changes since setup was entered; "Ok" logs and saves them and resets the machine.
void OpenSaveReview();

// Lists what the last such save logged.
void ShowEventLog();

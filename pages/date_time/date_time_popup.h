#pragma once

// The popup that sets the real-time clock. Its fields follow the clock until one is edited.
void OpenDateTimePopup();

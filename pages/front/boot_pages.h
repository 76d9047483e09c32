// The two pages behind the front page: one boots a device, the other reorders `BootOrder`.
#pragma once

// Lists the boot-menu entries, and so asks for the setup password.
void BuildBootDevicePage();
void ShowBootDevicePage();

void BuildBootPriorityPage();
// With the options that setup loaded, in their stored order.
void OpenBootPriorityPage();
// With the items where the user left them.
void ShowBootPriorityPage();

// Stores the order that the items were dragged into, if they were, and shows the front page.
void SaveBootPriorityOrder();
